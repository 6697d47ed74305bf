// The size or position panel in its three skins: the mode the children give, the reference lists
// by mode and top level, the number boxes' ranges and rounding, and what the host hears.

#include "ControlEditorPanelsTestSupport.h"

#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"

namespace KX::Testing {
namespace {

// Exercises one panel class that works as a position, size or size limit panel. A test makes the
// panel from a named skin, loads it with the setter of its mode, may change its controls, and
// reads the placement back with the matching getter. Loading rebuilds the reference list, fixed
// entries first and then any sibling names, so what an index means depends on the mode and on top
// level. Position and size follow from the skin's children, while the limit mode starts only with
// a limit load. The two names returned here are the siblings the cases refer to.
StringArrayT<char16_t, char> Siblings()
{
    StringArrayT<char16_t, char> names;
    names.Add(WideString(u"knobA"));
    names.Add(WideString(u"labelB"));
    return names;
}

// Returns the texts in list order. A combo without a list box gives an empty vector, so the
// comparison fails instead of the test crashing.
std::vector<std::string> Items(const LComboBox& combo)
{
    std::vector<std::string> items;
    const RCPtr<LListBox> list = combo.GetListBox();
    for (int32_t index = 0; list && index < list->GetItemCount(); ++index)
        items.push_back(Narrow(list->GetItemText(index)));
    return items;
}

// Keeps what Initialize returned: the factory does not look at it.
class RecordingPanel : public LSizeOrPositionPanel {
public:
    // The name under which the factory is told to create this class; the descriptor's class name
    // has to be set to the same text.
    static constexpr char16_t kClassName[] = u"Test.RecordingSizePanel";
    RecordingPanel(LControl* parent, const Text& name) : LSizeOrPositionPanel(parent, name) {}
    // Passes the base result on unchanged, so the factory sees what it would see with the plain
    // panel.
    HRESULT Initialize() override { return result = LSizeOrPositionPanel::Initialize(); }
    // Starts as success, so a failure read from it can only come from an Initialize that really
    // ran.
    HRESULT result = S_OK;
};

// The three makers build the same class and differ only in the skin name. The helpers dereference
// the panel's children directly, so tests check a made panel for null before using them.
class SizeOrPositionPanelTest : public ControlEditorPanelsFixture {
protected:
    RCPtr<LSizeOrPositionPanel> Position() { return Make<LSizeOrPositionPanel>(u"xPositionPanel"); }
    RCPtr<LSizeOrPositionPanel> Size() { return Make<LSizeOrPositionPanel>(u"xSizePanel"); }
    RCPtr<LSizeOrPositionPanel> Limit() { return Make<LSizeOrPositionPanel>(u"xMinSizePanel"); }
    // Works only on a panel that has the sizeToSibTypePanel child, which is dereferenced
    // unchecked. The result is null if the named child is not a button.
    static RCPtr<LButton> SiblingType(const LControl& panel, const char16_t* name)
    {
        return RCPtr<LButton>(dynamic_cast<LButton*>(
            panel.GetChildControl(WideString(u"sizeToSibTypePanel"))->GetChildControl(WideString(name)).Get()));
    }
    // Looks among the direct children first and then inside relativeAbsolutePanel, so callers need
    // not know at which level a skin keeps the box.
    static RCPtr<LNumericUpDown> Box(const LControl& panel, const char16_t* name)
    {
        RCPtr<LControl> child = panel.GetChildControl(WideString(name));
        if (!child)
            child = panel.GetChildControl(WideString(u"relativeAbsolutePanel"))->GetChildControl(WideString(name));
        return RCPtr<LNumericUpDown>(dynamic_cast<LNumericUpDown*>(child.Get()));
    }
    // The box is set through its normalized value, so the wanted number is first converted by that
    // same box, which knows its own range.
    static void Type(const LControl& panel, const char16_t* box, double value)
    {
        const RCPtr<LNumericUpDown> number = Box(panel, box);
        number->SetNormalizedValue(number->ValueToNormalized(value));
    }
};

TEST_F(SizeOrPositionPanelTest, TheChildrenGiveTheMode)
{
    const RCPtr<LSizeOrPositionPanel> position = Position(), size = Size(), limit = Limit();
    ASSERT_TRUE(position && size && limit);
    EXPECT_EQ(position->GetMode(), LSizeOrPositionPanel::kModePosition);
    EXPECT_EQ(size->GetMode(), LSizeOrPositionPanel::kModeSize);
    EXPECT_EQ(limit->GetMode(), LSizeOrPositionPanel::kModeSize) << "a limit panel is a size panel until loaded";
    // Holds before any load: the sibling's layout is the type a new size panel starts with.
    EXPECT_TRUE(SiblingType(*size, u"toSibLayout")->IsChecked());
}

TEST_F(SizeOrPositionPanelTest, PositionRoundTrips)
{
    const RCPtr<LSizeOrPositionPanel> panel = Position();
    ASSERT_TRUE(panel);
    // What goes in and what must come back are separate because a load may adjust the values. The
    // docked button's enabled state is separate too, since top level both disables it and makes it
    // read back as false.
    struct Case {
        const char* what;
        PositionPlacement in;
        bool docked;
        bool topLevel;
        std::vector<std::string> items;
        PositionPlacement out;
        bool dockedOut;
        bool dockedEnabled;
    };
    // The reference in a placement is a kind, not a list index: labelB stands at index 3 here but
    // is stored as kind 2 plus its name.
    const std::vector<std::string> childItems{"PARENT", "CLIENT", "knobA", "labelB"};
    // Top level has three fixed entries and no siblings. The third also uses kind 2, so it reads
    // back with "MOUSE_POSITION" as its name although it was loaded with an empty one.
    const std::vector<std::string> topItems{"SCREEN", "ACTIVE_WINDOW", "MOUSE_POSITION"};
    const Case cases[] = {
        {"a sibling", {0.5f, 2, WideString(u"labelB"), 0.25f, 12.0}, true, false, childItems,
         {0.5f, 2, WideString(u"labelB"), 0.25f, 12.0}, true, true},
        {"an unknown sibling reads back as PARENT", {0.0f, 2, WideString(u"gone"), 0.0f, 3.0}, false, false, childItems,
         {0.0f, 0, WideString(), 0.0f, 3.0}, false, true},
        {"the client", {0.0f, 1, WideString(), 0.0f, 0.0}, false, false, childItems, {0.0f, 1, WideString(), 0.0f, 0.0},
         false, true},
        {"top level at the mouse", {0.0f, 2, WideString(), 0.0f, 0.0}, true, true, topItems,
         {0.0f, 2, WideString(u"MOUSE_POSITION"), 0.0f, 0.0}, false, false},
        {"anchor 2 loads as 1, 20000 as 9999", {2.0f, 0, WideString(), 0.0f, 20000.0}, false, false, childItems,
         {1.0f, 0, WideString(), 0.0f, 9999.0}, false, true},
    };
    // The same panel is loaded again for every case, so the list, the docked state and the numbers
    // of one case must not show through in the next. The child case after the top level one checks
    // the way back.
    for (const Case& c : cases) {
        ASSERT_EQ(panel->SetPositionPlacement(c.in, c.docked, c.topLevel ? StringArrayT<char16_t, char>() : Siblings(),
                                              c.topLevel), S_OK) << c.what;
        EXPECT_EQ(Items(*panel->GetReferenceList()), c.items) << c.what;
        // Sibling names start at this index, so it has to change together with the fixed entries.
        EXPECT_EQ(panel->GetFixedEntryCount(), c.topLevel ? 3 : 2) << c.what;
        EXPECT_EQ(panel->GetChildControl(WideString(u"buttonIsDocked"))->IsEnabled(false), c.dockedEnabled) << c.what;
        PositionPlacement out;
        // Starts as the opposite of the expected value, so a getter that forgets to write it is
        // caught.
        bool docked = !c.dockedOut;
        ASSERT_EQ(panel->GetPositionPlacement(out, docked), S_OK) << c.what;
        EXPECT_EQ(out, c.out) << c.what << ": kind " << out.reference << " " << Narrow(out.referenceName) << " anchor "
                              << out.anchor << " abs " << out.absOffset;
        EXPECT_EQ(docked, c.dockedOut) << c.what;
    }
}

TEST_F(SizeOrPositionPanelTest, AbsoluteOffsetsRoundHalvesAwayFromZero)
{
    const RCPtr<LSizeOrPositionPanel> panel = Size();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->SetSizePlacement(SizePlacement{kSizeSelf, {}, 0.0f, 0.0}, Siblings(), false), S_OK);
    // The negative halves settle the rule: adding 0.5 and taking the floor would give -12 for
    // -12.5 and 0 for -0.5, not -13 and -1. The 12.4 row shows that smaller fractions do not round
    // up.
    for (const auto& [typed, read] : std::vector<std::pair<double, double>>{{12.5, 13}, {-12.5, -13}, {12.4, 12}, {-0.5, -1}}) {
        const RCPtr<LNumericUpDown> box = Box(*panel, u"numericUpDownAbsSize");
        // Two decimal places leave room for the half, so 12.5 is not already whole when
        // GetSizePlacement reads the box.
        box->SetDecimalPlaces(2);
        Type(*panel, u"numericUpDownAbsSize", typed);
        SizePlacement out;
        ASSERT_EQ(panel->GetSizePlacement(out), S_OK);
        EXPECT_EQ(out.absOffset, read) << typed;
    }
}

// A sibling can be followed in three ways, so its reference kind comes from two controls together:
// the list gives the name and the checked type button gives width, height or layout.
TEST_F(SizeOrPositionPanelTest, SizeReferencesAndSiblingTypes)
{
    const RCPtr<LSizeOrPositionPanel> panel = Size();
    ASSERT_TRUE(panel);
    struct Case {
        const char* what;
        SizePlacement in;
        bool topLevel;
        std::vector<std::string> items;
        // Null where the reference is not a sibling; the type buttons are then not looked at.
        const char16_t* checkedType;
        SizePlacement out;
    };
    // SELF is the third fixed entry in both lists, so siblings start at index 3. In the last case
    // the client kind is kept and only its label differs, shown as ACTIVE_WINDOW.
    const Case cases[] = {
        {"a sibling's width", {kSizeNamedWidth, WideString(u"knobA"), 1.0f, -4.0}, false,
         {"PARENT", "CLIENT", "SELF", "knobA", "labelB"}, u"toSibWidth", {kSizeNamedWidth, WideString(u"knobA"), 1.0f, -4.0}},
        {"a sibling's height", {kSizeNamedHeight, WideString(u"labelB"), 0.5f, 0.0}, false,
         {"PARENT", "CLIENT", "SELF", "knobA", "labelB"}, u"toSibHeight", {kSizeNamedHeight, WideString(u"labelB"), 0.5f, 0.0}},
        {"a sibling's layout", {kSizeNamed, WideString(u"labelB"), 0.0f, 8.0}, false,
         {"PARENT", "CLIENT", "SELF", "knobA", "labelB"}, u"toSibLayout", {kSizeNamed, WideString(u"labelB"), 0.0f, 8.0}},
        {"self", {kSizeSelf, {}, 0.0f, 120.0}, false, {"PARENT", "CLIENT", "SELF", "knobA", "labelB"}, nullptr,
         {kSizeSelf, {}, 0.0f, 120.0}},
        {"top level, the active window", {kSizeClient, {}, 1.0f, 0.0}, true, {"SCREEN", "ACTIVE_WINDOW", "SELF"}, nullptr,
         {kSizeClient, {}, 1.0f, 0.0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(panel->SetSizePlacement(c.in, c.topLevel ? StringArrayT<char16_t, char>() : Siblings(), c.topLevel), S_OK)
            << c.what;
        EXPECT_EQ(Items(*panel->GetReferenceList()), c.items) << c.what;
        if (c.checkedType) {
            EXPECT_TRUE(SiblingType(*panel, c.checkedType)->IsChecked()) << c.what;
        }
        SizePlacement out;
        ASSERT_EQ(panel->GetSizePlacement(out), S_OK) << c.what;
        EXPECT_EQ(out, c.out) << c.what << ": kind " << out.reference << " " << Narrow(out.referenceName);
    }
}

// Sibling names are passed in but not offered: the list has the same two entries for every case.
TEST_F(SizeOrPositionPanelTest, SizeLimitOffersSelfAndChildren)
{
    const RCPtr<LSizeOrPositionPanel> panel = Limit();
    ASSERT_TRUE(panel);
    struct Case {
        LimitPlacement in;
        LimitPlacement out;
    };
    // "Children" is stored as a named reference, not as a kind of its own. In the last case knobA
    // is a real sibling but not on offer, so it falls back to self with an empty name.
    const Case cases[] = {
        {{kLimitNamed, WideString(u"Children"), 0.0f, 10.0}, {kLimitNamed, WideString(u"Children"), 0.0f, 10.0}},
        {{kLimitSelf, {}, 0.0f, 40.0}, {kLimitSelf, {}, 0.0f, 40.0}},
        {{kLimitNamed, WideString(u"knobA"), 0.0f, 0.0}, {kLimitSelf, {}, 0.0f, 0.0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(panel->SetSizeLimitPlacement(c.in, Siblings()), S_OK);
        // The load itself switches the mode; before the first pass this panel counted as a size
        // panel.
        EXPECT_EQ(panel->GetMode(), LSizeOrPositionPanel::kModeSizeLimit);
        EXPECT_EQ(Items(*panel->GetReferenceList()), (std::vector<std::string>{"SELF", "Children"}));
        LimitPlacement out;
        ASSERT_EQ(panel->GetSizeLimitPlacement(out), S_OK);
        EXPECT_EQ(out, c.out) << Narrow(c.in.referenceName);
    }
}

TEST_F(SizeOrPositionPanelTest, CallsInTheWrongModeFailAndChangeNothing)
{
    const RCPtr<LSizeOrPositionPanel> position = Position(), size = Size();
    ASSERT_TRUE(position && size);
    PositionPlacement placement;
    bool docked = false;
    // The name is a marker: if the failing getter wrote anything into it, the comparison after
    // that call would show it.
    SizePlacement sizePlacement{kSizeParent, WideString(u"untouched"), 0.0f, 5.0};
    LimitPlacement limit;
    EXPECT_EQ(position->SetSizePlacement(sizePlacement, Siblings(), false), E_FAIL);
    EXPECT_EQ(position->SetSizeLimitPlacement(limit, Siblings()), E_FAIL);
    EXPECT_EQ(position->GetSizePlacement(sizePlacement), E_FAIL);
    EXPECT_EQ(Narrow(sizePlacement.referenceName), "untouched");
    EXPECT_EQ(size->SetPositionPlacement(placement, false, Siblings(), false), E_FAIL);
    EXPECT_EQ(size->GetPositionPlacement(placement, docked), E_FAIL);
    EXPECT_EQ(size->GetSizeLimitPlacement(limit), E_FAIL) << "a size panel not loaded as a limit";
    // This load turns the size panel into a limit panel, so it has to come after the checks that
    // need it in size mode.
    size->SetSizeLimitPlacement(limit, Siblings());
    EXPECT_EQ(size->GetSizePlacement(sizePlacement), E_FAIL) << "a limit panel now";
}

TEST_F(SizeOrPositionPanelTest, ALoadSendsNothingAndARadioSwitchOneNotification)
{
    const RCPtr<LSizeOrPositionPanel> panel = Size();
    ASSERT_TRUE(panel);
    // Listening starts before the load, otherwise the empty log would prove nothing about it.
    const RCPtr<NotificationLog> log = Listen(RCPtr<LControl>(panel.Get()));
    panel->SetSizePlacement(SizePlacement{kSizeNamed, WideString(u"knobA"), 0.0f, 0.0}, Siblings(), false);
    EXPECT_TRUE(log->entries.empty());
    // Two buttons change state here, toSibWidth on and toSibLayout off, but the host must hear of
    // one change only.
    SiblingType(*panel, u"toSibWidth")->SetChecked(true);
    EXPECT_EQ(log->entries.size(), 1u) << "the group's switch-off of toSibLayout reports nothing";
    EXPECT_FALSE(SiblingType(*panel, u"toSibLayout")->IsChecked());
    SizePlacement out;
    panel->GetSizePlacement(out);
    EXPECT_EQ(out.reference, kSizeNamedWidth);
    // Moves the choice from knobA to PARENT. The count goes from 1 to 2, so a list change is also
    // reported exactly once.
    panel->GetReferenceList()->SetSelectedIndex(0);
    EXPECT_EQ(log->entries.size(), 2u);
}

// Builds a size panel whose skin lacks one of the three type buttons. The edits are made on
// duplicates, level by level from the panel down to the skin of the type buttons, not on the
// descriptors that editorSkin holds.
TEST_F(SizeOrPositionPanelTest, AMissingSiblingTypeButtonFailsInitialize)
{
    const int32_t index = editorSkin->FindSubControlIndex(WideString(u"xSizePanel"));
    // The index is signed and is cast to unsigned below, so a missing control must stop the test
    // here before it becomes a huge index.
    ASSERT_GE(index, 0);
    const RCPtr<LControlDescriptor> descriptor = (*editorSkin->GetControls().GetAt(uint32_t(index)))->Duplicate(WideString(u"broken"));
    RCPtr<LSkinDescriptor> skin = descriptor->GetSkinDescriptor()->Duplicate(WideString(u"broken"), false);
    const int32_t sub = skin->FindSubControlIndex(WideString(u"sizeToSibTypePanel"));
    ASSERT_GE(sub, 0);
    const RCPtr<LControlDescriptor> types = (*skin->GetSubControls()->GetAt(uint32_t(sub)))->Duplicate(WideString(u"sizeToSibTypePanel"));
    RCPtr<LSkinDescriptor> typesSkin = types->GetSkinDescriptor()->Duplicate(WideString(u"brokenTypes"), false);
    // Takes out a single entry; the other sibling type buttons stay, so their presence alone must
    // not be enough.
    typesSkin->GetSubControls()->Remove(uint32_t(typesSkin->FindSubControlIndex(WideString(u"toSibHeight"))), 1);
    // The copies are put together from the inside out: the types skin into its control, that
    // control into the panel's skin, and that skin into the panel's descriptor.
    types->SetSkinDescriptor(typesSkin);
    *skin->GetSubControls()->GetAt(uint32_t(sub)) = types;
    descriptor->SetSkinDescriptor(skin);
    descriptor->SetClassName(WideString(RecordingPanel::kClassName));
    // Has to happen before CreateControl, which finds the class by the name just set on the
    // descriptor.
    app->GetControlFactory()->RegisterControlClass(WideString(RecordingPanel::kClassName), &LControl::Create<RecordingPanel>);
    const RCPtr<LControl> made = app->GetControlFactory()->CreateControl(descriptor, host);
    // The control is still handed out after a failed Initialize, so the failure is read from the
    // recorded result and not from a null pointer.
    const auto* panel = dynamic_cast<RecordingPanel*>(made.Get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->result, E_FAIL);
    // A failed Initialize leaves the panel without a mode, although its other children would make
    // it a size panel.
    EXPECT_EQ(panel->GetMode(), LSizeOrPositionPanel::kModeNone);
}

TEST_F(SizeOrPositionPanelTest, Screenshots)
{
    const RCPtr<LSizeOrPositionPanel> position = Position();
    ASSERT_TRUE(position);
    position->SetPositionPlacement({0.5f, 2, WideString(u"labelB"), 0.25f, 12.0}, true, Siblings(), false);
    Paint("position-panel", *position);
    // A null parent detaches the painted panel before the next one is made, so the panels are not
    // attached together.
    position->AttachToParent(RCPtr<LControl>());
    const RCPtr<LSizeOrPositionPanel> size = Size();
    ASSERT_TRUE(size);
    size->SetSizePlacement({kSizeNamedWidth, WideString(u"knobA"), 1.0f, -4.0}, Siblings(), false);
    // Forty steps of 0.05 move the app's clock on by 2.0, with an idle call after each step, so
    // that whatever the type buttons' panel does over time has run before it is painted.
    for (int32_t step = 0; step < 40; ++step) {
        app->now += 0.05;
        size->GetChildControl(WideString(u"sizeToSibTypePanel"))->OnIdle();
    }
    Paint("size-panel", *size);
    size->AttachToParent(RCPtr<LControl>());
    const RCPtr<LSizeOrPositionPanel> limit = Limit();
    ASSERT_TRUE(limit);
    // The load is what makes this a limit panel, so without it the picture would show the size
    // mode.
    limit->SetSizeLimitPlacement({kLimitNamed, WideString(u"Children"), 0.0f, 10.0}, Siblings());
    Paint("size-limit-panel", *limit);
}

} // namespace
} // namespace KX::Testing
