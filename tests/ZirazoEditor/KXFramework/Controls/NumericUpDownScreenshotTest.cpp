// Number fields as a panel shows them: a whole number, three decimal places, a negative value and a
// disabled field, each with its up and down arrows. Writes build/screenshots/std-3/numeric-up-down.png.

#include "NumericUpDownTestSupport.h"

#include "tests/support/Screenshot.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Builds one panel with four number fields, gives their buttons looks of its own, and sets each
// field's range, places, value and enabled state from a table before checking the text in its box.
// The panel is then painted into a picture, and two of its pixels are compared with the colours
// the looks use. Looks must be added and their sizes brought up to date before the painting,
// because they draw from the size of their control.
ColorF Argb(uint32_t argb)
{
    return ColorF().SetARGB(argb);
}

// A button face with an arrow pointing up or down; lighter when hovered, dimmed when disabled.
class ArrowLook : public LLook {
public:
    ArrowLook(int32_t index, bool up) : m_index(index), m_up(up) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        // The remainder folds looks from kOnGroup upwards onto the states below it, so kOnGroup +
        // kHover draws just like kHover.
        const int32_t state = m_index % LButton::kOnGroup;
        const PointT<int32_t> size = GetSize();
        const uint32_t face = state == LButton::kPressed ? 0xFF131417u : state == LButton::kHover ? 0xFF353A42u : 0xFF25282Eu;
        renderer.FillRect({0, 0, size.x, size.y}, Argb(face), true);
        renderer.FrameRect({0, 0, size.x, size.y}, Argb(0xFF0B0C0Eu), 1.0f);
        const float cx = size.x / 2.0f, cy = size.y / 2.0f, half = 4.0f, rise = m_up ? -2.5f : 2.5f;
        // The first point is the tip and y grows downwards. In a 20 x 12 button the up arrow has
        // its tip at (10, 3.5) and its base corners at (14, 8.5) and (6, 8.5); for down the two
        // heights swap.
        m_arrow.points = {{cx, cy + rise}, {cx + half, cy - rise}, {cx - half, cy - rise}};
        m_arrow.MarkChanged();
        renderer.FillPolygon(m_arrow, Argb(state == LButton::kDisabled ? 0xFF5C626Bu : 0xFFDCE0E6u), {0, 0}, {1, 1}, false);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer&, const RectList&) override { return 1; }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    int32_t m_index;
    bool m_up;
    PolylineT<float> m_arrow;
};

class PanelLook : public LLook {
public:
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, Argb(0xFF1B1D21u), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer&, const RectList&) override { return 1; }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }
};

void DressButton(LButton& button, bool up)
{
    for (int32_t look = 0; look < int32_t(LButton::kLookCount); ++look)
        button.AddLook(RCPtr<LLook>(new ArrowLook(look, up)));
    // The looks arrive after the button has its rectangle, so the width goes from 20 to 21 and
    // back: both calls bring a changed rectangle, and the button ends where it was.
    const RectT<double> rect = button.GetRect();
    button.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
    button.SetRect(rect);
    button.UpdateButtonLook();
}

TEST(NumericUpDownScreenshot, FieldsWithTheirValuesAndArrows)
{
    constexpr int32_t kWidth = 180, kHeight = 4 * 34 + 10;
    const RCPtr<NumberFieldApp> app(new NumberFieldApp());
    const RCPtr<LControl> panel(new LPanel(nullptr, WideString(u"panel")));
    panel->SetLayout(FixedLayout(0, 0, kWidth, kHeight));
    panel->SetRect({0, 0, double(kWidth), double(kHeight)});
    panel->AddLook(RCPtr<LLook>(new PanelLook()));
    panel->ShowLook(0);

    struct Row {
        double minimum, maximum;
        int32_t places;
        double value;
        bool enabled;
        const char* text;
    };
    const Row rows[] = {
        {0, 127, 0, 64, true, "64"}, {0, 1, 3, 0.5, true, "0.500"}, {-50, 50, 1, -12.5, true, "-12.5"}, {1, 64, 0, 16, false, "16"},
    };
    const char16_t* const kNames[] = {u"whole", u"places", u"negative", u"disabled"};
    std::vector<RCPtr<LNumericUpDown>> fields;
    for (size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        // The tops lie at 10, 44, 78 and 112. The false argument leaves the buttons without looks,
        // so the ones DressButton adds are their first and the look indices match.
        const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(
            NumberFieldDescriptor(kNumericUpDownClassName, {}, 30, 10 + 34.0 * double(index), false, kNames[index]), panel);
        const RCPtr<LNumericUpDown> field(dynamic_cast<LNumericUpDown*>(control.Get()));
        ASSERT_TRUE(field);
        DressButton(*field->GetButtonUp(), true);
        DressButton(*field->GetButtonDown(), false);
        ASSERT_EQ(field->SetRange(row.minimum, row.maximum, 0), S_OK);
        field->SetDecimalPlaces(row.places);
        field->SetValue(row.value);
        field->SetEnabled(row.enabled);
        EXPECT_EQ(Narrow(field->GetTextBox()->GetText()), row.text);
        fields.push_back(field);
    }
    // Looks take their size from the control's rectangle.
    panel->SetRect({0, 0, double(kWidth), double(kHeight) + 1});
    panel->SetRect({0, 0, double(kWidth), double(kHeight)});
    std::filesystem::create_directories(std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "std-3");
    const RCPtr<LGDIRenderContextInfo> context = RenderScreenshot("std-3/numeric-up-down", kWidth, kHeight, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, kWidth, kHeight});
        RCPtrArray<LControl> unclipped;
        panel->Paint(renderer, dirty, &unclipped, false);
    });
    // Forcing the alpha byte to FF leaves only the colour to compare: 0x001B1D21 becomes
    // 0xFF1B1D21.
    auto pixel = [&](int32_t x, int32_t y) { return context->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    EXPECT_EQ(pixel(4, 4), 0xFF1B1D21u) << "the panel around the fields";
    // The field starts at (30, 10) and its up button 100 further right; (10, 6) within that button
    // is its middle, which the arrow covers.
    EXPECT_EQ(pixel(30 + 110, 10 + 6), 0xFFDCE0E6u) << "the up arrow of the first field";
}

} // namespace
} // namespace KX::Testing
