// The font selection panel: its family list over the installed families, loading a font with
// the application and parent defaults, reading it back, and what the host hears.

#include "ControlEditorPanelsTestSupport.h"

#include "KXFramework/SkinEditor/FontSelectionPanel.h"

namespace KX::Testing {
namespace {

// Each panel test fakes the installed families first, then builds a real LFontSelectionPanel,
// loads it through SetFontSelection with a font and its application and parent defaults, and
// checks it twice: by the child controls, found by name, and by GetFontSelection. The two views
// differ on purpose, because a control shows a default where the font sets nothing while the
// read-back keeps that field unset. Font() builds the descriptors for both loading and comparing;
// an empty family, style -1, size 0 and overflow -1 stand for not set.
RCPtr<LFontDescriptor> Font(const char16_t* family, int32_t style, float size, bool relative = false,
                            int32_t xOverflow = -1, int32_t yOverflow = -1)
{
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    font->family = WideString(family);
    font->style = style;
    font->size = size;
    font->sizeIsRelative = relative;
    font->xOverflow = xOverflow;
    font->yOverflow = yOverflow;
    return font;
}

class FontSelectionPanelTest : public ControlEditorPanelsFixture {
protected:
    // Uses EXPECT because an ASSERT can't leave a function that returns a value. The caller
    // therefore checks the pointer itself before using it.
    RCPtr<LFontSelectionPanel> MakePanel()
    {
        RCPtr<LFontSelectionPanel> panel = Make<LFontSelectionPanel>(u"fontEditPanel");
        EXPECT_TRUE(panel && panel->IsInitialized());
        return panel;
    }
    // Finds a child by name among the panel's direct children, then among those of
    // inheritsFromPanel, so a test need not know which of the two holds it. A name that is no
    // direct child requires inheritsFromPanel to exist, as that lookup is used unchecked.
    template <class T>
    static RCPtr<T> ChildOf(const LControl& panel, const char16_t* name)
    {
        RCPtr<LControl> child = panel.GetChildControl(WideString(name));
        if (!child)
            child = panel.GetChildControl(WideString(u"inheritsFromPanel"))->GetChildControl(WideString(name));
        // A control of another type gives null, just as a missing one does, and the helpers below
        // use the result at once. The type asked for has to be the real one or a base of it.
        return RCPtr<T>(dynamic_cast<T*>(child.Get()));
    }
    static bool Checked(const LControl& panel, const char16_t* name) { return ChildOf<LButton>(panel, name)->IsChecked(); }
    // Asks for the base type LControl, since the tests want this state from buttons, the family
    // combo box and the size box alike.
    static bool Enabled(const LControl& panel, const char16_t* name) { return ChildOf<LControl>(panel, name)->IsEnabled(false); }
    // The box hands out a normalized value, so the box itself is asked to turn it back. The tests
    // can then compare with plain font sizes such as 12.5.
    static double SizeShown(const LControl& panel)
    {
        const RCPtr<LNumericUpDown> box = ChildOf<LNumericUpDown>(panel, u"numericUpDownFontSize");
        return box->NormalizedToValue(box->GetNormalizedValue());
    }
};

TEST_F(FontSelectionPanelTest, OffersOnlyInstalledListedFamiliesInTheListsOrder)
{
    // Verdana comes first and in lower case, so the expected Arial, Verdana can't be a mere copy
    // of the installed families in either order or spelling.
    FakeFamilies({u"verdana", u"DejaVu Sans", u"Arial"});
    StringArrayT<char16_t, char> families;
    ASSERT_EQ(LFontSelectionPanel::FillFontFamilyList(families), S_OK);
    ASSERT_EQ(families.GetCount(), 2u) << "DejaVu Sans is not on the built-in list";
    EXPECT_EQ(Narrow(*families.GetAt(0)), "Arial");
    EXPECT_EQ(Narrow(*families.GetAt(1)), "Verdana") << "the list's spelling, found without regard to case";
    EXPECT_TRUE(IsFontFamilyInstalled(WideString(u"ARIAL")));
}

TEST_F(FontSelectionPanelTest, NoListedFamilyInstalledLeavesAnEmptyBoxAndStillInitializes)
{
    FakeFamilies({u"DejaVu Sans"});
    StringArrayT<char16_t, char> families;
    // An empty result counts as a failure for the caller of the list function, yet the panel below
    // must still come up.
    EXPECT_EQ(LFontSelectionPanel::FillFontFamilyList(families), E_FAIL);
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(ChildOf<LComboBox>(*panel, u"comboBoxFont")->GetListBox()->GetItemCount(), 0);
    // The styles don't depend on the installed families. The row index doubles as the style value,
    // so the 16 rows take the values 0 to 15.
    EXPECT_EQ(ChildOf<LComboBox>(*panel, u"comboBoxStyle")->GetListBox()->GetItemCount(), 16);
}

TEST_F(FontSelectionPanelTest, OverflowListsByAxis)
{
    struct Case {
        int32_t axis;
        HRESULT result;
        std::vector<std::string> names;
    };
    // Axis 0 has one choice more than axis 1, Wrap. Any other axis, on either side of the range,
    // fails.
    const Case cases[] = {{0, S_OK, {"x", "Clip", "Expand", "Wrap"}}, {1, S_OK, {"x", "Clip", "Expand"}},
                          {2, E_FAIL, {"x"}}, {-1, E_FAIL, {"x"}}};
    for (const Case& c : cases) {
        StringArrayT<char16_t, char> names;
        // The entry already in the array shows that names are appended, not written over it, and
        // that a failing axis leaves the array as it was.
        names.Add(WideString(u"x"));
        EXPECT_EQ(LFontSelectionPanel::FillTextOverflowList(c.axis, names), c.result) << c.axis;
        std::vector<std::string> got;
        for (uint32_t index = 0; index < names.GetCount(); ++index)
            got.push_back(Narrow(*names.GetAt(index)));
        EXPECT_EQ(got, c.names) << c.axis;
    }
}

TEST_F(FontSelectionPanelTest, LoadsAndReadsBackTable)
{
    FakeFamilies({u"Arial", u"Verdana"});
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    // Every field of the application font is set, so whatever a case leaves unset has a default to
    // show: Verdana, BOLD and 11.
    const RCPtr<LFontDescriptor> app = Font(u"Verdana", 1, 11.0f, false, 0, 1);
    struct Case {
        const char* what;
        RCPtr<LFontDescriptor> font;
        const char* familyShown;
        const char* styleShown;
        double sizeShown;
        bool sizeOverridden;
        // What reads back (the size clamped to the box's range).
        RCPtr<LFontDescriptor> expected;
    };
    // The cases load one panel in turn, so each also checks that nothing of the case before stays.
    // The first leaves Arial and style 5 behind, and the second must show Verdana and BOLD and
    // read both back as unset. Size 120 is clamped to 96 and still overrides, while -5 counts as
    // unset: 11 is shown and 0 read back. Style 0 is a real choice, REGULAR, unlike -1.
    const Case cases[] = {
        {"all set", Font(u"Arial", 5, 12.5f, false, 2, 0), "Arial", "UNDERLINE_BOLD", 12.5, true,
         Font(u"Arial", 5, 12.5f, false, 2, 0)},
        {"size 120 shows 96", Font(u"", -1, 120.0f), "Verdana", "BOLD", 96.0, true, Font(u"", -1, 96.0f)},
        {"size -5 is not overridden", Font(u"", -1, -5.0f), "Verdana", "BOLD", 11.0, false, Font(u"", -1, 0.0f)},
        {"a y-only overflow", Font(u"", -1, 0.0f, false, -1, 1), "Verdana", "BOLD", 11.0, false,
         Font(u"", -1, 0.0f, false, -1, 1)},
        {"relative size", Font(u"", 0, 2.0f, true), "Verdana", "REGULAR", 2.0, true, Font(u"", 0, 2.0f, true)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(panel->SetFontSelection(c.font, app, RCPtr<LFontDescriptor>(), false), S_OK) << c.what;
        EXPECT_EQ(Narrow(ChildOf<LComboBox>(*panel, u"comboBoxFont")->GetText()), c.familyShown) << c.what;
        EXPECT_EQ(Narrow(ChildOf<LComboBox>(*panel, u"comboBoxStyle")->GetText()), c.styleShown) << c.what;
        EXPECT_DOUBLE_EQ(SizeShown(*panel), c.sizeShown) << c.what;
        EXPECT_EQ(Checked(*panel, u"buttonOverrideFontSize"), c.sizeOverridden) << c.what;
        // The size box can be used exactly when its override button is checked. Otherwise it only
        // displays the default.
        EXPECT_EQ(Enabled(*panel, u"numericUpDownFontSize"), c.sizeOverridden) << c.what;
        RCPtr<LFontDescriptor> read;
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails
        // the check below.
        bool fromParent = true;
        ASSERT_EQ(panel->GetFontSelection(read, fromParent), S_OK);
        // The expected font has an empty family although the box shows Verdana, so a shown default
        // that slipped into the read-back would be caught here.
        EXPECT_TRUE(read->IsEqual(c.expected.Get())) << c.what << ": " << Narrow(read->ToString());
        EXPECT_FALSE(fromParent) << c.what;
    }
}

TEST_F(FontSelectionPanelTest, ParentFontDecidesTheFromParentButtonAndTheDefaults)
{
    FakeFamilies({u"Arial", u"Verdana"});
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    const RCPtr<LFontDescriptor> app = Font(u"Verdana", 1, 11.0f, false, 0, 0);
    // A font with nothing set and no parent: the application font is then the only source of
    // defaults.
    panel->SetFontSelection(Font(u"", -1, 0.0f), app, RCPtr<LFontDescriptor>(), false);
    EXPECT_FALSE(Enabled(*panel, u"buttonFromParent")) << "no parent font";
    EXPECT_TRUE(Checked(*panel, u"buttonFromApp"));
    EXPECT_FALSE(Enabled(*panel, u"comboBoxFont"));
    EXPECT_EQ(Narrow(ChildOf<LComboBox>(*panel, u"comboBoxFont")->GetText()), "Verdana") << "the application's family";

    // The parent font differs from the application font in family, style and size, so each value
    // shown below tells which of the two it came from.
    panel->SetFontSelection(Font(u"", -1, 0.0f), app, Font(u"Arial", 2, 14.0f), true);
    EXPECT_TRUE(Enabled(*panel, u"buttonFromParent"));
    EXPECT_TRUE(Checked(*panel, u"buttonFromParent"));
    EXPECT_FALSE(Checked(*panel, u"buttonFromApp"));
    EXPECT_EQ(Narrow(ChildOf<LComboBox>(*panel, u"comboBoxFont")->GetText()), "Arial") << "the parent's family";
    EXPECT_EQ(Narrow(ChildOf<LComboBox>(*panel, u"comboBoxStyle")->GetText()), "ITALIC");
    EXPECT_DOUBLE_EQ(SizeShown(*panel), 14.0);
    RCPtr<LFontDescriptor> read;
    // False here, because this time the answer must be true.
    bool fromParent = false;
    panel->GetFontSelection(read, fromParent);
    EXPECT_TRUE(fromParent);
    EXPECT_TRUE(read->family.IsEmpty()) << "shown defaults are not overrides";
}

TEST_F(FontSelectionPanelTest, ALoadSendsNothingAndEachUserChangeOneNotification)
{
    FakeFamilies({u"Arial", u"Verdana"});
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    // Listening starts after the panel is built, so its creation isn't counted, but before the
    // load, whose silence is the first thing checked.
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    // The font sets every field, so the load changes the family, style, size and relative controls
    // together, and none of that may reach the host.
    panel->SetFontSelection(Font(u"Arial", 3, 12.0f, true, 1, 1), Font(u"Verdana", 0, 11.0f, false, 0, 0),
                            RCPtr<LFontDescriptor>(), false);
    EXPECT_TRUE(log->entries.empty()) << "a load is not a change";

    // Unchecking the size override unchecks relative and shows the default size, as one change.
    ChildOf<LButton>(*panel, u"buttonOverrideFontSize")->SetChecked(false);
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_FALSE(Checked(*panel, u"buttonIsRelative"));
    EXPECT_FALSE(Enabled(*panel, u"buttonIsRelative"));
    EXPECT_DOUBLE_EQ(SizeShown(*panel), 11.0);

    // Row 9 is style 9, which the read-back at the end expects.
    ChildOf<LComboBox>(*panel, u"comboBoxStyle")->SetSelectedIndex(9);
    EXPECT_EQ(log->entries.size(), 2u);
    // Giving up the family override also changes the text in the box from Arial to the
    // application's Verdana. Both effects make one notification, the third.
    ChildOf<LButton>(*panel, u"buttonOverrideFontName")->SetChecked(false);
    EXPECT_EQ(log->entries.size(), 3u);
    EXPECT_EQ(Narrow(ChildOf<LComboBox>(*panel, u"comboBoxFont")->GetText()), "Verdana");
    RCPtr<LFontDescriptor> read;
    bool fromParent = true;
    panel->GetFontSelection(read, fromParent);
    // What is left of the loaded font after the three changes: the family and the size are unset,
    // relative is off, the style is 9, and the overflows keep the loaded 1 and 1 because nothing
    // touched them.
    EXPECT_TRUE(read->IsEqual(Font(u"", 9, 0.0f, false, 1, 1).Get())) << Narrow(read->ToString());
}

TEST_F(FontSelectionPanelTest, CheckingRelativeSetsTheSizeToZero)
{
    FakeFamilies({u"Arial"});
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    panel->SetFontSelection(Font(u"", -1, 10.0f, false), Font(u"Arial", 0, 11.0f), RCPtr<LFontDescriptor>(), false);
    // Enabled by hand, so that the check on the next line doesn't depend on the state in which the
    // load left the button.
    ChildOf<LButton>(*panel, u"buttonIsRelative")->SetEnabled(true);
    ChildOf<LButton>(*panel, u"buttonIsRelative")->SetChecked(true);
    // The absolute size 10 isn't carried over as a relative one, which would mean something quite
    // different.
    EXPECT_DOUBLE_EQ(SizeShown(*panel), 0.0);
    RCPtr<LFontDescriptor> read;
    bool fromParent = false;
    panel->GetFontSelection(read, fromParent);
    EXPECT_EQ(read->size, 0.0f);
    EXPECT_TRUE(read->sizeIsRelative);
}

TEST_F(FontSelectionPanelTest, InTheApplicationEditorTheOverrideButtonsShowItsLabels)
{
    FakeFamilies({u"Arial"});
    // The panel is told where it is by the name of its host dialog, the one thing set up
    // differently from the tests above.
    const RCPtr<LFontSelectionPanel> panel =
        Make<LFontSelectionPanel>(u"fontEditPanel", MakeHost(LFontSelectionPanel::kAppEditorDialogName));
    ASSERT_TRUE(panel);
    EXPECT_EQ(Narrow(ChildOf<LButton>(*panel, u"buttonOverrideFontName")->GetText()), "App Font");
    EXPECT_EQ(Narrow(ChildOf<LButton>(*panel, u"buttonOverrideFontStyle")->GetText()), "App Style");
    EXPECT_EQ(Narrow(ChildOf<LButton>(*panel, u"buttonOverrideFontSize")->GetText()), "App Size");
}

TEST_F(FontSelectionPanelTest, TheApplicationEditorsLabelsAlsoShowWhenItsDialogIsAFurtherAncestor)
{
    FakeFamilies({u"Arial"});
    const RCPtr<LControl> dialog = MakeHost(LFontSelectionPanel::kAppEditorDialogName);
    ControlSpec section;
    section.name = u"panelSkinAndFont";
    section.place = {0, 0, 600, 440};
    // The plain control between the two makes the dialog a grandparent, so looking at the panel's
    // direct parent alone would not find the name.
    const RCPtr<LControl> between = Create(*app, section, dialog);
    ASSERT_TRUE(between);
    const RCPtr<LFontSelectionPanel> panel = Make<LFontSelectionPanel>(u"fontEditPanel", between);
    ASSERT_TRUE(panel);
    EXPECT_EQ(Narrow(ChildOf<LButton>(*panel, u"buttonOverrideFontName")->GetText()), "App Font");
    EXPECT_EQ(Narrow(ChildOf<LButton>(*panel, u"buttonOverrideFontSize")->GetText()), "App Size");
}

TEST_F(FontSelectionPanelTest, AFamilyTheBoxDoesNotOfferIsShownAndReadsBack)
{
    FakeFamilies({u"Arial", u"Verdana"});
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    const RCPtr<LFontDescriptor> app = Font(u"Verdana", 0, 11.0f);
    ASSERT_EQ(panel->SetFontSelection(Font(u"Arial", 0, 12.0f), app, RCPtr<LFontDescriptor>(), false), S_OK);
    // A family outside the built-in list, after one that is in it: the box must not keep "Arial".
    ASSERT_EQ(panel->SetFontSelection(Font(u"DejaVu Sans", 0, 12.0f), app, RCPtr<LFontDescriptor>(), false), S_OK);
    const RCPtr<LComboBox> box = ChildOf<LComboBox>(*panel, u"comboBoxFont");
    // No row is selected, so the family lives in the box's text alone. Reading it back from the
    // selected row would lose it.
    EXPECT_EQ(box->GetSelectedIndex(), -1);
    EXPECT_EQ(Narrow(box->GetText()), "DejaVu Sans");
    // The player changes only the style: the family stays.
    ChildOf<LComboBox>(*panel, u"comboBoxStyle")->SetSelectedIndex(1);
    RCPtr<LFontDescriptor> read;
    bool fromParent = true;
    ASSERT_EQ(panel->GetFontSelection(read, fromParent), S_OK);
    // The style changed from 0 to 1, while the unlisted family and the size 12 come back as
    // loaded.
    EXPECT_TRUE(read->IsEqual(Font(u"DejaVu Sans", 1, 12.0f).Get())) << Narrow(read->ToString());
}

TEST_F(FontSelectionPanelTest, Screenshot)
{
    FakeFamilies({u"DejaVu Sans", u"Arial", u"Verdana", u"Courier New"});
    const RCPtr<LFontSelectionPanel> panel = MakePanel();
    ASSERT_TRUE(panel);
    // Mixes set fields with an unset y overflow and gives a parent font too, so the picture holds
    // overridden and inherited values side by side. Nothing in it is compared here.
    panel->SetFontSelection(Font(u"Verdana", 5, 12.5f, false, 2, -1), Font(u"Arial", 0, 11.0f, false, 0, 0),
                            Font(u"Courier New", 1, 10.0f), true);
    Paint("font-panel", *panel);
}

} // namespace
} // namespace KX::Testing
