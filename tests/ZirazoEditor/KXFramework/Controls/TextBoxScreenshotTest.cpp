// Text boxes drawn by the GDI+ renderer as the editor shows them. Writes
// build/screenshots/std-3/text-box.png: a focused box with its caret after "Warm", a focused box
// with "Brass" selected, an empty box showing its cue text, a disabled box, and a long name
// scrolled so that its end and the caret are in view.

#include "TextBoxTestSupport.h"

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <filesystem>

namespace KX::Testing {
namespace {

// The picture is as high as its rows together: 5 times 44 gives 220.
constexpr int32_t kBoxWidth = 320, kBoxRowHeight = 44, kBoxRows = 5;
// The disabled fill and the panel have the same colour, so a disabled box stands out only by its
// frame and its dimmed text.
constexpr uint32_t kBoxField = 0xFF101114u, kBoxFieldHover = 0xFF16181Cu, kBoxEdge = 0xFF3C414Au, kBoxFocusEdge = 0xFF9AA6B4u,
                   kBoxSelection = 0xFF4E8EEBu, kBoxText = 0xFFDCE0E6u, kBoxSelectedText = 0xFFFFFFFFu, kBoxCue = 0xFF6A717Bu,
                   kBoxDisabled = 0xFF1B1D21u, kBoxDisabledText = 0xFF5C626Bu, kBoxPanel = 0xFF1B1D21u;

// Builds a frame from four strips, each docked to three sides. The top and bottom strips stretch
// across and are 1 high; the left and right ones stretch down and are 1 wide.
ConstRCPtr<LNonClientList> BoxFrame(uint32_t edge)
{
    using A = DockedPartPlacement;
    return LookTesting::List({LookTesting::Docked(edge, A::kLeft | A::kTop | A::kRight, 0, 0, 0, 0, 0, 1),
        LookTesting::Docked(edge, A::kLeft | A::kBottom | A::kRight, 0, 0, 0, 0, 0, 1),
        LookTesting::Docked(edge, A::kLeft | A::kTop | A::kBottom, 0, 0, 0, 0, 1, 0),
        LookTesting::Docked(edge, A::kRight | A::kTop | A::kBottom, 0, 0, 0, 0, 1, 0)});
}

RCPtr<LLookDescriptor> BoxLook(uint32_t fill, uint32_t edge, uint32_t text)
{
    // The text keeps 4 away from the left and right edges and 1 away from the top and bottom,
    // which keeps it off the frame.
    const ConstRCPtr<LLookTextDescriptor> placement = LookTesting::Text(
        LookTesting::Axis(0, 4, 1, -4, 0.0f), LookTesting::Axis(0, 1, 1, -1, 0.5f), LookTesting::ColorPart(text));
    // The fill is inset by 1 on each side, exactly the width of the frame around it.
    return RCPtr<LLookDescriptor>(new LLookDescriptor(
        LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(fill, 1, 1, 1, 1), BoxFrame(edge), placement)));
}

// The fourteen looks in index order, as the skin's art gives them.
RCPtr<LookList> BoxSkinLooks()
{
    RCPtr<LookList> looks = LookList::Create();
    // The position in this array is the look index the text box uses, so the order and the count
    // of fourteen must stay. Index 0 is the normal look, 9 draws the cue text and 13 is the
    // selection in a disabled box.
    const RCPtr<LLookDescriptor> rows[14] = {BoxLook(kBoxField, kBoxEdge, kBoxText), BoxLook(kBoxFieldHover, kBoxEdge, kBoxText),
        BoxLook(kBoxField, kBoxEdge, kBoxCue), BoxLook(kBoxField, kBoxFocusEdge, kBoxText),
        BoxLook(kBoxFieldHover, kBoxFocusEdge, kBoxText), BoxLook(kBoxField, kBoxEdge, kBoxText),
        BoxLook(kBoxDisabled, kBoxEdge, kBoxDisabledText), BoxLook(kBoxSelection, kBoxEdge, kBoxSelectedText),
        BoxLook(kBoxSelection, kBoxEdge, kBoxSelectedText), BoxLook(kBoxField, kBoxEdge, kBoxCue),
        BoxLook(kBoxSelection, kBoxFocusEdge, kBoxSelectedText), BoxLook(kBoxSelection, kBoxFocusEdge, kBoxSelectedText),
        BoxLook(kBoxField, kBoxEdge, kBoxText), BoxLook(kBoxDisabled, kBoxEdge, kBoxDisabledText)};
    for (const RCPtr<LLookDescriptor>& look : rows)
        looks->Add(look);
    return looks;
}

class TextBoxScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds its own reference to the renderer until TearDown replaces the source
        // with null.
        SetApplicationRendererSource([r = gdi] { return RCPtr<LRenderer>(r); });
        app->GetControlFactory()->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
    }
    void TearDown() override
    {
        // Each row has its own window, so each panel is detached from its window separately.
        for (const RCPtr<LControl>& top : tops)
            LControl::SetRootWindow(top, {});
        SetApplicationRendererSource(nullptr);
    }
    // One row: a panel with a box of its own window (each row holds its own focus).
    RCPtr<LTextBox> Row(int32_t row, const RCPtr<LStringTable>& table = {})
    {
        const WideString name = WideString(u"row") + WideString::FromInt(row);
        RCPtr<LControlDescriptor> panel = Descriptor(kPanelClassName, name.GetConstBuffer(), u"Test.Owner", u"Plain");
        panel->SetLayout(PlacedLayout({0, double(row * kBoxRowHeight), kBoxWidth, kBoxRowHeight}));
        panel->GetSkinDescriptor()->SetLookList(TextBoxLooks(kBoxPanel, 0));
        const RCPtr<LControl> top = app->GetControlFactory()->CreateControl(panel, {});
        // The panel was created without a parent, so its rectangle is set here directly. Row 4,
        // for example, starts at 4 times 44, which is 176.
        top->SetRect({0, double(row * kBoxRowHeight), kBoxWidth, kBoxRowHeight});
        const RCPtr<TextBoxWindow> window(new TextBoxWindow());
        LControl::SetRootWindow(top, window);
        // Kept for two later uses: the test paints the panels one after another, and TearDown
        // detaches them.
        tops.push_back(top);
        RCPtr<LControlDescriptor> descriptor = Descriptor(LTextBox::kSkinClassName, u"box", u"Test.Owner", u"Plain");
        // The box is 288 by 24 and sits at 16, 10 inside its row; the pixel checks at the end add
        // these offsets again.
        descriptor->SetLayout(PlacedLayout({16, 10, kBoxWidth - 32, 24}, 1));
        descriptor->GetSkinDescriptor()->SetLookList(BoxSkinLooks());
        if (table)
            descriptor->SetStringTable(table);
        return RCPtr<LTextBox>(dynamic_cast<LTextBox*>(app->GetControlFactory()->CreateControl(descriptor, top).Get()));
    }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
    RCPtr<ClockedApp> app{new ClockedApp()};
    std::vector<RCPtr<LControl>> tops;
};

TEST_F(TextBoxScreenshot, CaretSelectionCueDisabledAndScrolled)
{
    const RCPtr<LTextBox> caret = Row(0);
    caret->SetText(WideString(u"Warm Strings"));
    caret->SetFocus(true);
    // Position 4 is the gap right after "Warm", before the space.
    caret->SetCaretPosition(4, false);

    const RCPtr<LTextBox> selection = Row(1);
    selection->SetText(WideString(u"Analog Brass Stack"));
    selection->SetFocus(true);
    selection->SetCaretPosition(7, false);
    // "Analog " takes the first seven characters, so positions 7 to 12 enclose "Brass", and the
    // length checked below is 5.
    selection->ExtendSelectionTo(12);

    StringTableEntries entries;
    // Slot 9 is the index of the look that draws the cue text, so the label is given to that look
    // alone.
    entries[WideString(u"LABEL")].strings[9] = WideString(u"Search presets");
    const RCPtr<LTextBox> cue = Row(2, LStringTable::Create(entries));

    const RCPtr<LTextBox> disabled = Row(3);
    disabled->SetText(WideString(u"Factory bank A"));
    disabled->SetEnabled(false);

    const RCPtr<LTextBox> scrolled = Row(4);
    // Horizontal scrolling is switched on before the caret moves to the end, because it is that
    // move which has to scroll the text.
    scrolled->SetAutoScroll(0, true);
    scrolled->SetText(WideString(u"A very long preset name that never fits in its box"));
    scrolled->SetFocus(true);
    scrolled->SetCaretPosition(scrolled->GetTextLength(), false);

    // The states are checked before anything is drawn, so a wrong picture can be told apart from a
    // box in the wrong state.
    EXPECT_TRUE(caret->IsCaretVisible());
    EXPECT_EQ(selection->GetSelectionLength(), 5);
    EXPECT_TRUE(cue->IsShowingCueText());
    EXPECT_EQ(disabled->GetActiveLookIndex(), LTextBox::kLookDisabled);
    EXPECT_GT(scrolled->GetScrollOffset().x, 0.0);

    const int32_t height = kBoxRows * kBoxRowHeight;
    RCPtr<LRenderContextInfo> context;
    gdi->InitRenderContextInfo({0, 0, kBoxWidth, height}, nullptr, true, context);
    auto* surface = static_cast<LGDIRenderContextInfo*>(context.Get());
    gdi->RenderStart(context);
    gdi->FillRect({0, 0, kBoxWidth, height}, ColorF().SetARGB(kBoxPanel), false);
    // The rows share no parent, so each panel is painted by its own call, with a dirty area that
    // covers the whole picture.
    for (const RCPtr<LControl>& top : tops) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, kBoxWidth, height});
        RCPtrArray<LControl> unclipped;
        top->Paint(*gdi, dirty, &unclipped, false);
    }
    gdi->RenderFinish(context);
    const std::filesystem::path folder = std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "std-3";
    // Makes the folder and any missing parent; a folder that already exists is no error.
    std::filesystem::create_directories(folder);
    WriteJudgedPng(surface->GetGraphics(), (folder / "text-box.png").string());

    // Reads one pixel with its alpha forced to full, to match the opaque colour constants.
    auto pixel = [&](int32_t x, int32_t y) { return surface->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    // The selection's fill lies under "Brass", right of the box's left edge.
    const RectT<float> area = selection->GetTextArea();
    // Character 7 is the "B" of "Brass", the first selected one.
    const RectT<float> b = selection->GetCharacterRect(7);
    // The position adds up the box's left edge at 16, row 1 at 44, the box's top at 10, and the
    // character inside the text area. One more each way lands inside the fill.
    EXPECT_EQ(pixel(16 + int32_t(area.x + b.x) + 1, kBoxRowHeight + 10 + int32_t(area.y + b.y) + 1), kBoxSelection);
    // The point is 2 right of and 3 below the box's corner: past the frame, which is 1 wide, and
    // left of the text, which starts at 4.
    EXPECT_EQ(pixel(16 + 2, 2 * kBoxRowHeight + 10 + 3), kBoxField) << "the field around the cue text";
}

} // namespace
} // namespace KX::Testing
