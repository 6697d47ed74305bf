// The search field's frame as the shipped descriptor makes it: it shows the inner text box's own
// hover, drag, focus and enabled state with its five looks, names them, and refuses a field
// without its box or icon.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "Panel/UI/ScrollableTextBoxParentControl.h"
#include "tests/support/ErrorText.h"

namespace KX::Testing {
namespace {

using Field = LScrollableTextBoxParentControl;

// Builds one field from FieldDescriptor inside a holder panel on the test root. The tests then
// change the inner text box, or the holder above it, and read the outcome from the field through
// ShownLook, so no test sets the frame's look itself.
class SearchFieldTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        window = RCPtr<LRootWindow>(new MouseWindow(600, 200));
        LControl::SetRootWindow(RCPtr<LControl>(root.Get()), window);
        root->SetRect({0, 0, 600, 200});
        holder = factory->CreateControl(Described(u"Framework.Panel", u"holder", FixedLayout(0, 0, 400, 100)),
                                        RCPtr<LControl>(root.Get()));
        const RCPtr<LControl> made = factory->CreateControl(FieldDescriptor(), holder);
        // The cast gives null if the factory made another class, which is why the tests that use
        // the field begin with ASSERT_TRUE(field).
        field = RCPtr<Field>(dynamic_cast<Field*>(made.Get()));
    }
    void TearDown() override
    {
        // Takes the window set in SetUp off the root again while the root is still there, before
        // the base class tears down its own part.
        LControl::SetRootWindow(RCPtr<LControl>(root.Get()), RCPtr<LRootWindow>());
        EditorPanelsFixture::TearDown();
    }
    static ConstRCPtr<LControlDescriptor> FieldDescriptor()
    {
        const RCPtr<LSkinDescriptor> record =
            LSkinDescriptor::Find(LSkinIdentifier::Intern(WideString(Field::kSkinClassName), WideString(u"default")).Get());
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(Field::kSkinClassName),
            WideString(u"searchTextBox"), WideString(u"Test.Owner"), WideString(u"Plain")));
        descriptor->SetSkinDescriptor(record);
        descriptor->SetLayout(FixedLayout(10, 10, 220, 24));
        return ConstRCPtr<LControlDescriptor>(descriptor);
    }
    std::string ShownLook() const
    {
        // A negative index means no look is active. It is caught before the cast, since -1 as
        // uint32_t would ask for the name of look 4294967295.
        const int32_t index = field->GetActiveLookIndex();
        return index < 0 ? "(none)" : Text8(field->GetLookName(uint32_t(index)));
    }
    // Calls the box's own mouse handlers, not the field's, so a changed look proves that the frame
    // heard of it from the box.
    void Hover(bool over)
    {
        LTextBox& box = *field->GetTextBox();
        if (over)
            box.OnMouseEnter(LPointWithModifiersParam::Create({40, 10}, 0, 0));
        else
            box.OnMouseLeave();
    }

    RCPtr<LRootWindow> window;
    // Kept so that a test can disable the field's parent and leave the field's own setting alone.
    RCPtr<LControl> holder;
    RCPtr<Field> field;
};

TEST(SearchFieldLooks, ChosenFromTheBoxsStates)
{
    using namespace ControlConditions;
    struct Case {
        uint32_t conditions;
        bool enabled;
        int32_t look;
    };
    // Drag counts as hover, with or without focus, and a false enabled flag wins over the other
    // bits: kHasFocus | kHover with false still gives kLookDisabled.
    const Case cases[] = {
        {kEnabled, true, Field::kLookNormal},
        {kEnabled | kHover, true, Field::kLookHover},
        {kEnabled | kLeftDrag, true, Field::kLookHover},
        {kEnabled | kHasFocus, true, Field::kLookFocused},
        {kEnabled | kHasFocus | kHover, true, Field::kLookFocusedHover},
        {kEnabled | kHasFocus | kLeftDrag, true, Field::kLookFocusedHover},
        // The frame's own "contains focus" is not the box's focus.
        {kEnabled | kContainsFocus, true, Field::kLookNormal},
        {kHasFocus | kHover, false, Field::kLookDisabled},
        {0, false, Field::kLookDisabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field::ChooseLook(c.conditions, c.enabled), c.look) << std::hex << c.conditions << " " << c.enabled;
}

TEST_F(SearchFieldTest, LookNamesAreTheFiveThenTheControlBases)
{
    ASSERT_TRUE(field);
    ASSERT_EQ(field->GetLookCount(), 5u);
    // The field names indexes 0 to 4. 5 is the first one past them and 7 lies further out; both
    // get the base class's text with the index in two digits.
    const std::pair<uint32_t, std::string> names[] = {{0, "TEXTBOX_LOOK_NORMAL"}, {1, "TEXTBOX_LOOK_HOVER"},
        {2, "TEXTBOX_LOOK_FOCUSED"}, {3, "TEXTBOX_LOOK_FOCUSED_HOVER"}, {4, "TEXTBOX_LOOK_DISABLED"},
        {5, "Undefined Look Index 05:"}, {7, "Undefined Look Index 07:"}};
    for (const auto& [index, name] : names)
        EXPECT_EQ(Text8(field->GetLookName(index)), name) << index;
}

TEST_F(SearchFieldTest, TheFrameFollowsTheBoxsFocusAndHover)
{
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->GetSearchIcon());
    LTextBox& box = *field->GetTextBox();
    ASSERT_GE(box.SetFocus(true), 0);
    EXPECT_TRUE(box.HasOrContainsFocus());
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_FOCUSED");
    Hover(true);
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_FOCUSED_HOVER");
    // Leaving with the mouse takes away only the hover part; the box still has focus, so the look
    // goes back to focused and not to normal.
    Hover(false);
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_FOCUSED");
}

TEST_F(SearchFieldTest, HoverWithoutFocusAndThenADisabledHolder)
{
    ASSERT_TRUE(field);
    Hover(true);
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_HOVER");
    Hover(false);
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_NORMAL");
    // Disabling the panel that holds the field reaches the box as a condition change of its own.
    holder->SetEnabled(false);
    EXPECT_FALSE(field->GetTextBox()->IsEnabled(true));
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_DISABLED");
    holder->SetEnabled(true);
    // Hover ended before the holder was disabled, so the look to come back to is normal.
    EXPECT_EQ(ShownLook(), "TEXTBOX_LOOK_NORMAL");
}

TEST_F(SearchFieldTest, AFieldWithoutItsBoxOrIconIsRefused)
{
    // The error text is compared whole, so the number after it counts too: 37 when textBox is not
    // found, 38 when searchIcon is not found.
    const std::string head = "Runtime Error : Null Pointer : Child Control Not Found : "
                             "KX::LScrollableTextBoxParentControl::Initialize : ZirazoEditor/Panel/UI/ScrollableTextBoxParentControl : Line ";
    const std::vector<std::pair<const char16_t*, const char16_t*>> children = {
        {LTextBox::kSkinClassName, u"textBox"}, {LLabel::kSkinClassName, u"searchIcon"}};
    struct Case {
        std::vector<std::pair<const char16_t*, const char16_t*>> children;
        const char16_t* left;
        std::string text;
    };
    const Case cases[] = {
        {children, u"textBox", head + "37"},
        {children, u"searchIcon", head + "38"},
        // A box of another class counts as missing.
        {{{LLabel::kSkinClassName, u"textBox"}, {LLabel::kSkinClassName, u"searchIcon"}}, u"", head + "37"},
    };
    int32_t made = 0;
    for (const Case& c : cases) {
        // The counter gives each descriptor a name of its own, field1 to field3, as all three are
        // created under the same root.
        const RCPtr<LControlDescriptor> descriptor =
            DescribedViewWithout(Field::kSkinClassName, WideString(u"field") + WideString::FromInt(++made), c.children, c.left);
        EXPECT_EQ(ErrorText([&] { factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())); }), c.text);
    }
}

} // namespace
} // namespace KX::Testing
