// The log view with a selection. Writes build/screenshots/std-4/fifo-panel.png: a dark log of
// thirty messages scrolled to its end (the lowest row empty, the newest message above it) with a
// vertical bar, three selected lines lit by the white highlight under their text.

#include "FiFoTextPanelTestSupport.h"
#include "LevelMeterScreenshotSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Paints a log panel with selected lines and checks pixels of the picture. The descriptor gets its
// solid colours first, then the panel is made from it, filled with thirty lines and brought to its
// end by two idle steps. After the selection PaintScene draws the whole scene, and rows found by
// their line id are sampled beside their text, where a highlight shows as a brighter field colour.
constexpr uint32_t kFifoField = 0xFF101114u, kFifoText = 0xFFAEB4BDu, kFifoChannel = 0xFF25282Eu, kFifoThumb = 0xFF5C626Bu;

// Gives the bar's channel and thumb solid looks, so that the bar shows.
void DressFifoBar(const RCPtr<LControlDescriptor>& panel)
{
    // The looks are changed in the descriptor, so this has to run before CreateControl builds the
    // panel from it.
    const RCPtrArray<LControlDescriptor>& children = *panel->GetSkinDescriptor()->GetSubControls();
    for (uint32_t index = 0; index < children.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *children.GetAt(index);
        if (child->GetControlName() != WideString(u"vBar"))
            continue;
        const RCPtrArray<LControlDescriptor>& parts = *child->GetSkinDescriptor()->GetSubControls();
        for (uint32_t at = 0; at < parts.GetCount(); ++at) {
            const RCPtr<LControlDescriptor>& part = *parts.GetAt(at);
            if (part->GetControlName() != WideString(u"channel"))
                continue;
            Dressed(part, {kFifoChannel});
            // The thumb is the channel's first part. It gets the same colour for each of its
            // looks, so its state makes no difference to the picture.
            Dressed(*part->GetSkinDescriptor()->GetSubControls()->GetAt(0), {kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb,
                kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb, kFifoThumb});
        }
    }
}

const char16_t* const kFifoMessages[] = {u"Connected to the instrument on \"Varn Brevandel\"", u"Identity: firmware 1.4",
    u"Received global settings", u"Received preset A-01 \"Warm Pad\"", u"Sent parameter Filter Cutoff = 5120",
    u"Sent parameter Filter Resonance = 1830", u"Received preset A-02 \"Glass Bells\"", u"Bank A: 16 of 16 presets read"};

TEST(FiFoTextPanelScreenshot, ASelectionAtTheEndOfALongLog)
{
    // Declared first, so that it is in force while the controls are made and painted and ends
    // after them.
    const ScopedGdiMeasuring measuring;
    const RCPtr<FiFoApp> app(new FiFoApp());
    KX::ControlTesting::FakeWindowOSServices services;
    const RCPtr<TextBoxWindow> window(new TextBoxWindow(&services));
    const RCPtr<LControl> top = app->GetControlFactory()->CreateControl(Part(kPanelClassName, u"top", PlacedLayout({0, 0, 420, 190})), {});
    top->SetRect({0, 0, 420, 190});
    LControl::SetRootWindow(top, window);

    RCPtr<LControlDescriptor> descriptor = ScrollViewDescriptor(kFiFoTextPanelClassName, 420, 190, {RowDescriptor(kFifoText)});
    Dressed(descriptor, {kFifoField});
    DressFifoBar(descriptor);
    const RCPtr<LFiFoTextPanel> panel(
        dynamic_cast<LFiFoTextPanel*>(app->GetControlFactory()->CreateControl(descriptor, top).Get()));
    ASSERT_TRUE(panel);
    // With room for more than thirty lines nothing is dropped, so the line ids used below are
    // simply the numbers 0 to 29.
    panel->SetCapacity(64);
    for (int32_t line = 0; line < 30; ++line)
        panel->AddLine(WideString::Format(u"%02d:%02d  ", 12, line) + WideString(kFifoMessages[line % 8]));
    // The panel refreshes in OnIdle and only at intervals of the application's clock, so the clock
    // has to move before each step.
    app->AdvanceMs(1000);
    panel->OnIdle();
    app->AdvanceMs(1000);
    panel->OnIdle();
    ASSERT_TRUE(panel->IsScrolledToEnd());
    for (const int32_t line : {24, 25, 27})
        panel->SelectLine(line);

    const RCPtr<LGDIRenderContextInfo> context = PaintScene("fifo-panel", *top);
    // The row of line 27 (selected) and that of line 26 (not), sampled right of their texts: the
    // highlight lifts the field's colour.
    const auto rowOf = [&](int32_t line) -> const LTextBox* {
        for (uint32_t index = 0; index < panel->GetRows().GetCount(); ++index)
            if (LFiFoTextPanel::LineIdOf(panel->GetRows().GetAt(index)->Get()) == line)
                return panel->GetRows().GetAt(index)->Get();
        return nullptr;
    };
    // rowOf gives null for a line that no row shows, so this has to hold before the positions are
    // read.
    ASSERT_TRUE(rowOf(27) && rowOf(26));
    EXPECT_EQ(LFiFoTextPanel::LineIdOf(panel->GetRows().GetAt(1)->Get()), 29) << "the newest line above the empty row";
    const uint32_t selected = PixelAt(context, 380, int32_t(rowOf(27)->GetPositionInParent().y) + 2);
    const uint32_t plain = PixelAt(context, 380, int32_t(rowOf(26)->GetPositionInParent().y) + 2);
    EXPECT_EQ(plain, kFifoField);
    // Only the lowest byte is compared: the field has 0x14 there, and a white highlight can only
    // raise it.
    EXPECT_GT(selected & 0xFFu, plain & 0xFFu) << std::hex << selected << " over " << plain;
    EXPECT_TRUE(LScrollView::IsBarShown(panel->GetVerticalBar().Get()));
    EXPECT_FALSE(LScrollView::IsBarShown(panel->GetHorizontalBar().Get())) << "the rows keep clear of the vertical bar";
    EXPECT_EQ(panel->GetVerticalBar()->GetNormalizedValue(), 1.0);
    // The panel is closed and the scene taken off its window while the window and the services it
    // points to still exist.
    panel->Close();
    LControl::SetRootWindow(top, {});
}

} // namespace
} // namespace KX::Testing
