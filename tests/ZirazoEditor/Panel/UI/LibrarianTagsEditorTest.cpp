// The tags editor: 24 buttons cloned from the skin's template, at most three checked, the set
// read and shown as tag numbers, and the buttons flowed into rows for the panel's width.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "Panel/UI/Librarian/ZirazoTagsEditorPanel.h"

#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"

#include <set>

namespace KX::Testing {
namespace {

// Builds the tags panel through the application's control factory and checks its buttons, the
// exchange between checked buttons and tag numbers, the limit of three and the flow into rows.
// MakeTags returns a panel already laid out and hooks a new SelectionCounter to it, so a test can
// tell how often a click announced a change. The counter exists only after MakeTags has succeeded,
// so a test calls that first. Numbers and Rows turn the panel's state into plain containers that
// can be compared.
class SelectionCounter : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        if (notification->GetName() == WideString(NID_SELECTION_CHANGE))
            ++count;
    }
    int count = 0;
};

class LibrarianTagsEditorTest : public ::testing::Test {
protected:
    // The factory creates controls by the class names in a descriptor, so both sets of classes are
    // registered before a panel is made.
    void SetUp() override
    {
        factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        RegisterApplicationControlClasses(factory);
    }
    // Returns null, and hooks up no counter, when the factory made something other than a tags
    // panel; the cast decides it.
    RCPtr<LZirazoTagsEditorPanel> MakeTags(double width)
    {
        const RCPtr<LControlDescriptor> panel = TagsPanel(width);
        const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(panel), RCPtr<LControl>());
        RCPtr<LZirazoTagsEditorPanel> tags(dynamic_cast<LZirazoTagsEditorPanel*>(made.Get()));
        if (tags) {
            tags->SetRect({0, 0, width, 240});
            tags->LayoutTagButtons();
            counter = RCPtr<SelectionCounter>(new SelectionCounter());
            counter->RegisterNotification(RCPtr<LNotificationDistributor>(tags.Get()), NID_SELECTION_CHANGE);
        }
        return tags;
    }
    static ZirazoTags TagsOf(std::initializer_list<uint8_t> numbers)
    {
        ZirazoTags tags;
        for (uint8_t number : numbers)
            tags.Add(number);
        return tags;
    }
    static std::vector<int> Numbers(const ZirazoTags& tags)
    {
        std::vector<int> numbers;
        for (uint32_t i = 0; i < tags.GetCount(); ++i)
            numbers.push_back(*tags.GetAt(i));
        return numbers;
    }
    // Buttons of one row share the same y, so the size of the set is the number of rows and its
    // first value is the top row.
    static std::set<double> Rows(const LZirazoTagsEditorPanel& tags)
    {
        std::set<double> rows;
        for (const auto& button : tags.GetTagButtons())
            rows.insert(button->GetPosition().y);
        return rows;
    }
    void TearDown() override
    {
        // The counter is null in a test that never got a panel.
        if (counter)
            counter->UnregisterAll();
    }

    // Declared first and so destroyed last, after the factory and the counter.
    RCPtr<ClockDrivenApp> app{new ClockDrivenApp()};
    RCPtr<LControlFactory> factory;
    RCPtr<SelectionCounter> counter;
};

TEST_F(LibrarianTagsEditorTest, TwentyFourButtonsNamedAndLabelledAfterTheBankNames)
{
    const RCPtr<LZirazoTagsEditorPanel> tags = MakeTags(600);
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->GetTagButtons().size(), 24u);
    EXPECT_EQ(Narrow(tags->GetTagButtons()[0]->GetName()), "tagButton0");
    EXPECT_EQ(Narrow(tags->GetTagButtons()[9]->GetText()), "Pads");
    EXPECT_EQ(Narrow(tags->GetTagButtons()[23]->GetText()), "User 8");
    // The template may be gone from the children or still be there undisplayed; the null test
    // comes first so that IsDisplayed is not called on nothing.
    const RCPtr<LControl>& template_ = tags->GetChildControl(LControl::Text(u"templateTagButton"));
    EXPECT_TRUE(!template_ || !template_->IsDisplayed(false)) << "the template is closed";
}

TEST_F(LibrarianTagsEditorTest, ShownAndReadAsTagNumbers)
{
    const RCPtr<LZirazoTagsEditorPanel> tags = MakeTags(600);
    struct Case {
        ZirazoTags shown;
        std::vector<int> read;
    };
    // Zeros and numbers above 24 have no button and do not come back, and the rest return in
    // ascending order whatever order they were added in: 12, 3, 24 reads as 3, 12, 24.
    const Case cases[] = {
        {TagsOf({0, 0, 10}), {10}},
        {TagsOf({12, 3, 24}), {3, 12, 24}},
        {TagsOf({25, 200}), {}},
        {TagsOf({}), {}},
    };
    // One panel serves all cases, so each SetTags must also clear what the case before it had
    // checked.
    for (const Case& c : cases) {
        tags->SetTags(c.shown);
        EXPECT_EQ(Numbers(tags->GetTags()), c.read);
        EXPECT_EQ(tags->CountCheckedTags(), c.read.size());
    }
}

TEST_F(LibrarianTagsEditorTest, AFourthTagBouncesBackWithOneNotification)
{
    const RCPtr<LZirazoTagsEditorPanel> tags = MakeTags(600);
    tags->SetTags(TagsOf({1, 2, 3}));
    // Reset after SetTags, so that only the clicks below are counted.
    counter->count = 0;
    // Index 9 is tag 10, which would be the fourth. The click must leave it unchecked and announce
    // one change, not one for checking and another for taking it back.
    tags->GetTagButtons()[9]->OnLeftClick(LeftClickRelease());
    EXPECT_FALSE(tags->GetTagButtons()[9]->IsChecked());
    EXPECT_EQ(Numbers(tags->GetTags()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counter->count, 1);
    // Index 1 is tag 2, already checked, so this click removes it and is the second notification
    // in total.
    tags->GetTagButtons()[1]->OnLeftClick(LeftClickRelease());
    EXPECT_EQ(Numbers(tags->GetTags()), (std::vector<int>{1, 3}));
    EXPECT_EQ(counter->count, 2);
}

TEST_F(LibrarianTagsEditorTest, ButtonsFlowIntoRowsForTheWidth)
{
    // Buttons of 120 with gaps of 8 from x = 8: four fit in 600 - 8, one in 200 - 8.
    const struct {
        double width;
        size_t rows;
    } cases[] = {{600, 6}, {1200, 3}, {200, 24}, {60, 24}};
    // At 1200, nine buttons end at 8 + 9 * 120 + 8 * 8 = 1152, within 1192, and a tenth would not
    // fit, so 24 buttons take 3 rows. At 60 not even one fits, yet each still gets a row of its
    // own.
    for (const auto& c : cases) {
        const RCPtr<LZirazoTagsEditorPanel> tags = MakeTags(c.width);
        EXPECT_EQ(Rows(*tags).size(), c.rows) << c.width;
        EXPECT_EQ(*Rows(*tags).begin(), 18.0 + 20.0) << "under the label";
        EXPECT_EQ(tags->GetTagButtons()[0]->GetPosition().x, 8.0);
    }
    const RCPtr<LZirazoTagsEditorPanel> tags = MakeTags(600);
    // The same panel is narrowed and laid out again: two buttons end at 256, a third would end at
    // 384, past 322, so the button at index 2 opens the second row.
    tags->SetRect({0, 0, 330, 240});
    tags->LayoutTagButtons();
    EXPECT_EQ(Rows(*tags).size(), 12u) << "narrowed: two a row";
    EXPECT_EQ(tags->GetTagButtons()[2]->GetPosition().y, 38.0 + 24.0 + 8.0);
}

} // namespace
} // namespace KX::Testing
