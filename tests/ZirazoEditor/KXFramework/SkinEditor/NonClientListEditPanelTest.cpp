// The non-client list panel as the editors' skin dresses it: loading a list in plain and
// override mode, choosing a list by name, editing one docked part, adding and removing docked
// parts, the count label and the result the owner reads back.

#include "LookPanelsTestSupport.h"

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/SkinEditor/NonClientListEditPanel.h"

namespace KX::Testing {
namespace {

using Panel = LNonClientListEditPanel;

// Makes a solid block of one colour under the given name, with full alpha and no image. The tests
// compare lists and parts by identity, so parts are made once in the fixture and shared between
// its lists.
ConstRCPtr<LVisualPartDescriptor> NamedPart(const char16_t* name, uint32_t argb, int32_t width, int32_t height)
{
    const ConstRCPtr<LColorizer> colorizer = LColorizer::GetAnonymousColorizer(ColorF().SetARGB(argb), 0);
    return LVisualPartDescriptor::CreateColorPart(WideString(name), colorizer, BitmapSize{width, height},
                                                  ResizeType::Stretch, 1.0f, ImageReference());
}

// Puts a part into a docked part with the given sides and offsets. The sides are bits that can be
// combined: 1 is left and 4 is right, as the loading test reads them back. Width and height are
// not set here, so the docked part takes the part's own size.
ConstRCPtr<LDockedPart> Docked(const ConstRCPtr<LVisualPartDescriptor>& part, int32_t sides, int32_t left, int32_t top,
                               int32_t right, int32_t bottom)
{
    DockedPartPlacement placement;
    placement.anchors = sides;
    placement.offsetLeft = left;
    placement.offsetTop = top;
    placement.offsetRight = right;
    placement.offsetBottom = bottom;
    return LDockedPart::Create(part, placement);
}

class NonClientListEditPanelTest : public LookPanelsFixture {
protected:
    void SetUp() override
    {
        LookPanelsFixture::SetUp();
        shotFolder = "appedit-2";
        edge = NamedPart(u"NclTest.Edge", 0xFF3366CCu, 12, 10);
        corner = NamedPart(u"NclTest.Corner", 0xFFCC6633u, 6, 6);
        // The frame has two docked parts, so either can be removed, while the single list has one
        // that must stay. Both use the edge part, and single's left offset of 3 is the value a
        // later test returns to.
        frame = LNonClientList::Create(WideString(u"NclTest.Frame"),
                                       {Docked(edge, 1 | 2 | 8, 0, 0, 0, 0), Docked(corner, 4 | 2, 0, 2, -2, 0)});
        single = LNonClientList::Create(WideString(u"NclTest.Single"), {Docked(edge, 2, 3, 4, 0, 0)});
        panel = Make<Panel>(u"nonClientListPanel");
        ASSERT_TRUE(panel);
        log = Listen(RCPtr<LControl>(panel.Get()));
    }
    // Reads the list as the panel's owner would, with 0 as the success status. This can differ
    // from GetCurrentList, which gives what the panel is showing: with the override switch off the
    // owner gets nothing while the list stays on show.
    ConstRCPtr<LNonClientList> Result() const
    {
        ConstRCPtr<LNonClientList> list;
        EXPECT_EQ(panel->GetNonClientList(list), 0);
        return list;
    }
    size_t Changes() const { return log->entries.size(); }
    // Enters a number through the box's normalised position, so the value is converted with the
    // box's own range first. The parameter hides the fixture's edge part inside this method.
    void Type(Panel::Edge edge, double value)
    {
        const RCPtr<LNumericUpDown>& box = panel->GetEdgeUpDown(edge);
        box->SetNormalizedValue(box->ValueToNormalized(value));
    }
    WideString ItemText(const LComboBox& box, int32_t index) const { return box.GetListBox()->GetItemText(index); }

    ConstRCPtr<LVisualPartDescriptor> edge, corner;
    ConstRCPtr<LNonClientList> frame, single;
    RCPtr<Panel> panel;
    RCPtr<NotificationLog> log;
};

TEST_F(NonClientListEditPanelTest, BindsEveryChildAndGivesTheNumberBoxesTheirRanges)
{
    // The controls have different types, so their addresses are cast to plain pointers to fit in
    // one list.
    for (const void* child : {(const void*)panel->GetOverrideButton().Get(), (const void*)panel->GetNameBox().Get(),
                              (const void*)panel->GetExpandButton().Get(), (const void*)panel->GetAddButton().Get(),
                              (const void*)panel->GetRemoveButton().Get(), (const void*)panel->GetDockedPartBox().Get(),
                              (const void*)panel->GetCountLabel().Get(), (const void*)panel->GetPartPanel().Get(),
                              (const void*)panel->GetDockingPanel().Get()})
        EXPECT_NE(child, nullptr);
    for (int32_t edge = 0; edge < Panel::kEdgeCount; ++edge) {
        ASSERT_TRUE(panel->GetEdgeButton(Panel::Edge(edge)));
        const RCPtr<LNumericUpDown>& box = panel->GetEdgeUpDown(Panel::Edge(edge));
        ASSERT_TRUE(box);
        // The entries before kWidth are offsets and may be negative. From kWidth on they are
        // sizes, which start at 1.
        EXPECT_EQ(box->GetRangeMinimum(), edge < Panel::kWidth ? -9999.0 : 1.0) << edge;
        EXPECT_EQ(box->GetRangeMaximum(), 9999.0) << edge;
    }
    const RCPtr<LMenuDescriptor>& menu = panel->GetNameBox()->GetContextMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetItemCount(), 1u);
    EXPECT_EQ(Narrow(menu->GetItem(0)->GetLabel()), "Rename NonClientList...");
    EXPECT_EQ(Narrow(menu->GetItem(0)->GetNotificationName()), "NID_RENAME_COMPONENT");
    // The panel is cast through LNotificationClient so that the comparison uses the address of the
    // receiver base reached that way, which is what the name box holds as its target.
    EXPECT_EQ(panel->GetNameBox()->GetEventTarget().Get(),
              static_cast<LNotificationReceiver*>(static_cast<LNotificationClient*>(panel.Get())));
}

TEST_F(NonClientListEditPanelTest, LoadingANamedListSelectsItsNameAndListsItsDockedParts)
{
    EXPECT_EQ(panel->SetNonClientList(frame, false, true), 0);
    EXPECT_EQ(Changes(), 0u) << "loading is no edit";
    EXPECT_EQ(Result(), frame);
    const LComboBox& names = *panel->GetNameBox();
    EXPECT_EQ(Narrow(ItemText(names, 0)), "<No NonClientList defined>");
    // Item 0 stands for no list, so a named list is found at index 1 or later.
    ASSERT_GE(names.GetSelectedIndex(), 1);
    EXPECT_EQ(Narrow(ItemText(names, names.GetSelectedIndex())), "NclTest.Frame");
    const LComboBox& parts = *panel->GetDockedPartBox();
    ASSERT_EQ(parts.GetListBox()->GetItemCount(), 2);
    // The labels count from 1 while the items count from 0, so item 1 reads "Docked Part 2".
    EXPECT_EQ(Narrow(ItemText(parts, 1)), "Docked Part 2");
    EXPECT_EQ(parts.GetSelectedIndex(), 0);
    EXPECT_TRUE(panel->GetRemoveButton()->IsEnabled(false));
    EXPECT_TRUE(panel->GetOverrideButton()->IsChecked()) << "plain mode keeps the switch on";
    // The first docked part's sides and offsets are on show.
    const DockedPartPlacement& shown = frame->GetPart(0)->GetPlacement();
    EXPECT_EQ(panel->GetEdgeButton(Panel::kLeft)->IsChecked(), (shown.anchors & 1) != 0);
    EXPECT_EQ(panel->GetEdgeButton(Panel::kRight)->IsChecked(), (shown.anchors & 4) != 0);
    EXPECT_EQ(panel->GetEdgeUpDown(Panel::kTop)->GetWholeValue(), shown.offsetTop);
    // Without an explicit width the hidden width box shows the part's width.
    EXPECT_FALSE(panel->GetEdgeButton(Panel::kWidth)->IsChecked());
    EXPECT_EQ(panel->GetEdgeUpDown(Panel::kWidth)->GetWholeValue(), frame->GetPart(0)->GetPart()->GetSize().width);
}

// One case for each mode: the label becomes part of the test's name, and expectEmptyList tells
// whether the owner should get the shared empty list or no list at all.
struct ItemZeroCase {
    const char* label;
    bool overrideMode;
    bool expectEmptyList;
};

class NonClientListItemZero : public NonClientListEditPanelTest, public ::testing::WithParamInterface<ItemZeroCase> {};

TEST_P(NonClientListItemZero, GivesNoneInPlainModeAndTheEmptyListInOverrideMode)
{
    panel->SetNonClientList(frame, GetParam().overrideMode, true);
    panel->GetNameBox()->SetSelectedIndex(0);
    EXPECT_EQ(Changes(), 1u);
    // Plain mode can say "no list" with an empty pointer. In override mode that would mean "not
    // overridden", so an override without parts is given as the shared empty list instead.
    EXPECT_EQ(Result(), GetParam().expectEmptyList ? EmptyNonClientList() : ConstRCPtr<LNonClientList>());
    EXPECT_TRUE(panel->GetOverrideButton()->IsChecked());
    EXPECT_FALSE(panel->GetExpandButton()->IsDisplayed(false)) << "nothing to edit";
}

const ItemZeroCase kItemZeroCases[] = {{"plain", false, false}, {"override", true, true}};
// The generator names the two tests plain and override instead of by number. GoogleTest needs such
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, NonClientListItemZero, ::testing::ValuesIn(kItemZeroCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NonClientListEditPanelTest, TheOverrideSwitchHidesTheListAndGivesItBack)
{
    panel->SetNonClientList(frame, true, true);
    EXPECT_EQ(Result(), frame);
    // Switching off removes the list from the result but not from the panel, which is how
    // switching on again can return the same frame object. The two switches account for the two
    // changes counted at the end.
    panel->GetOverrideButton()->SetChecked(false);
    EXPECT_EQ(Result(), ConstRCPtr<LNonClientList>());
    EXPECT_EQ(panel->GetCurrentList(), frame) << "the panel keeps showing the list";
    panel->GetOverrideButton()->SetChecked(true);
    EXPECT_EQ(Result(), frame);
    EXPECT_EQ(Changes(), 2u);
}

TEST_F(NonClientListEditPanelTest, AnOverrideLookWithoutItsOwnListShowsTheSwitchOff)
{
    // The last argument says that the list is not the look's own. The frame is then shown with the
    // switch off and the owner reads nothing back. The empty list is the exception below: it turns
    // the switch on even so.
    panel->SetNonClientList(frame, true, false);
    EXPECT_FALSE(panel->GetOverrideButton()->IsChecked());
    EXPECT_EQ(Result(), ConstRCPtr<LNonClientList>());
    panel->SetNonClientList(EmptyNonClientList(), true, false);
    EXPECT_TRUE(panel->GetOverrideButton()->IsChecked()) << "an override with no parts";
    EXPECT_EQ(Result(), EmptyNonClientList());
}

TEST_F(NonClientListEditPanelTest, ChangingOneOffsetMakesAnAnonymousListAndOneChange)
{
    panel->SetNonClientList(frame, false, true);
    // The top side has to be on before its offset is typed. That may itself be an edit, so the log
    // is cleared afterwards and the count covers the typed 7 alone.
    panel->GetEdgeButton(Panel::kTop)->SetChecked(true);
    log->entries.clear();
    Type(Panel::kTop, 7);
    EXPECT_EQ(Changes(), 1u);
    const ConstRCPtr<LNonClientList> result = Result();
    ASSERT_TRUE(result);
    // Anonymous lists have names that begin with "*". Such a name matches no item, so the box
    // shows it as text with the selection at -1.
    EXPECT_TRUE(result->GetName().StartsWith(u"*")) << Narrow(result->GetName());
    EXPECT_EQ(panel->GetNameBox()->GetSelectedIndex(), -1);
    EXPECT_EQ(panel->GetNameBox()->GetText(), result->GetName());
    ASSERT_EQ(result->GetCount(), 2u);
    // The docked part on show is the edited one, wherever the list keeps it.
    const int32_t shown = panel->GetDockedPartBox()->GetSelectedIndex();
    ASSERT_GE(shown, 0);
    EXPECT_EQ(result->GetPart(uint32_t(shown))->GetPlacement().offsetTop, 7);
    EXPECT_EQ(panel->GetEdgeUpDown(Panel::kTop)->GetWholeValue(), 7);
}

TEST_F(NonClientListEditPanelTest, EditingBackToANamedListsPartsGivesTheNamedList)
{
    panel->SetNonClientList(single, false, true);
    // The left offset goes from 3 to 9, which no named list has, so the result is an anonymous
    // list. Typing 3 again makes the parts equal to those of NclTest.Single, and the panel returns
    // that registered object under its name. Both steps count as changes.
    Type(Panel::kLeft, 9);
    ASSERT_NE(Result(), single);
    Type(Panel::kLeft, 3);
    EXPECT_EQ(Result(), single);
    EXPECT_EQ(Narrow(panel->GetNameBox()->GetText()), "NclTest.Single");
    EXPECT_EQ(Changes(), 2u);
}

struct RoundingCase {
    double typed;
    int32_t stored;
};

class NonClientListRounding : public NonClientListEditPanelTest, public ::testing::WithParamInterface<RoundingCase> {};

// Halves move away from zero on both sides: 2.5 is stored as 3 and -2.5 as -3. Rounding to even
// would give 2 and -2, and adding a half and rounding down would give -2 for the negative one. The
// case 2.4 shows that other values go to the nearest number.
TEST_P(NonClientListRounding, OffsetsRoundHalfAwayFromZero)
{
    panel->SetNonClientList(single, false, true);
    Type(Panel::kRight, GetParam().typed);
    const ConstRCPtr<LNonClientList> result = Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetPart(0)->GetPlacement().offsetRight, GetParam().stored);
}

const RoundingCase kRoundingCases[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {-0.5, -1}};
INSTANTIATE_TEST_SUITE_P(Halves, NonClientListRounding, ::testing::ValuesIn(kRoundingCases));

TEST_F(NonClientListEditPanelTest, SwitchingTheWidthOnMakesThePartsWidthExplicit)
{
    panel->SetNonClientList(single, false, true);
    // Until now the part's width was just shown. Switching it on stores it in the placement,
    // starting from the edge part's own 12, so the docked part does not change size at that
    // moment.
    panel->GetEdgeButton(Panel::kWidth)->SetChecked(true);
    const DockedPartPlacement& placement = Result()->GetPart(0)->GetPlacement();
    EXPECT_TRUE(placement.hasWidth);
    EXPECT_EQ(placement.width, edge->GetSize().width);
    EXPECT_TRUE(panel->GetEdgeUpDown(Panel::kWidth)->IsDisplayed(false));
}

// The count label's own text is a format; without a list it reads as no docked parts, never as
// the raw format.
TEST_F(NonClientListEditPanelTest, WithoutAListTheCountReadsNone)
{
    // A list with one part is loaded first, so that the label has already held a count when the
    // list is taken away.
    panel->SetNonClientList(single, false, true);
    panel->SetNonClientList(ConstRCPtr<LNonClientList>(), true, true);
    EXPECT_EQ(Narrow(panel->GetCountLabel()->GetText()), "0 docked parts");
}

TEST_F(NonClientListEditPanelTest, AddDuplicatesTheLastDockedPartAndRemoveTakesTheSelectedOne)
{
    panel->SetNonClientList(single, false, true);
    // Remove is disabled at one part and becomes enabled once Add has made it two, so the button
    // cannot empty a list.
    EXPECT_FALSE(panel->GetRemoveButton()->IsEnabled(false)) << "the only docked part stays";
    EXPECT_EQ(Narrow(panel->GetCountLabel()->GetText()), "1 docked parts");
    Click(panel->GetAddButton());
    ConstRCPtr<LNonClientList> result = panel->GetCurrentList();
    ASSERT_EQ(result->GetCount(), 2u);
    // The new entry is the same docked part object as the first, not a copy, so both positions
    // compare equal to the single list's part.
    EXPECT_EQ(result->GetPart(1), single->GetPart(0));
    EXPECT_EQ(result->GetPart(0), single->GetPart(0));
    EXPECT_EQ(Narrow(panel->GetCountLabel()->GetText()), "2 docked parts");
    EXPECT_TRUE(panel->GetRemoveButton()->IsEnabled(false));
    EXPECT_EQ(panel->GetDockedPartBox()->GetListBox()->GetItemCount(), 2);
    EXPECT_EQ(panel->RemoveDockedPart(), 0);
    // Taking one of the two away leaves the parts of NclTest.Single, and the panel is back at that
    // very object, not at an anonymous list with the same content.
    EXPECT_EQ(panel->GetCurrentList(), single);
}

TEST_F(NonClientListEditPanelTest, AddAndRemoveDoNothingWithoutAListADockedPartOrASelection)
{
    panel->SetNonClientList(ConstRCPtr<LNonClientList>(), false, true);
    // A result of 1 means that nothing was done, where 0 means success. The three blocks go
    // through no list, a list without parts and a list with no docked part selected; in the last
    // one only removal is tried.
    EXPECT_EQ(panel->AddDockedPart(), 1);
    EXPECT_EQ(panel->RemoveDockedPart(), 1);
    EXPECT_FALSE(panel->GetCurrentList());
    panel->SetNonClientList(EmptyNonClientList(), true, true);
    EXPECT_EQ(panel->AddDockedPart(), 1);
    EXPECT_EQ(panel->RemoveDockedPart(), 1);
    EXPECT_EQ(panel->GetCurrentList(), EmptyNonClientList());
    panel->SetNonClientList(frame, false, true);
    panel->GetDockedPartBox()->SetSelectedIndex(-1);
    EXPECT_EQ(panel->RemoveDockedPart(), 1);
    EXPECT_EQ(panel->GetCurrentList(), frame);
    // Neither the loads nor the refused calls nor clearing the docked part selection count as an
    // edit.
    EXPECT_EQ(Changes(), 0u);
}

TEST_F(NonClientListEditPanelTest, TheCountLabelUsesItsFormatOnlyWhenItHoldsOneInteger)
{
    const RCPtr<LLabel>& label = panel->GetCountLabel();
    // Gives the label a new English text and loads the frame again, because the count is written
    // into the label on loading. With the frame's two parts "Parts: %d" becomes "Parts: 2", while
    // a text with %s or with two numbers is shown unchanged instead of being used as a format.
    const auto withFormat = [&](const char16_t* format) {
        StringTableEntries entries;
        entries[WideString(u"LABEL")].strings[kLanguageEnglish] = WideString(format);
        label->SetStringTable(ConstRCPtr<LStringTable>(LStringTable::Create(entries).Get()));
        panel->SetNonClientList(frame, false, true);
        return Narrow(label->GetText());
    };
    EXPECT_EQ(withFormat(u"Parts: %d"), "Parts: 2");
    EXPECT_EQ(withFormat(u"Parts: %s"), "Parts: %s");
    EXPECT_EQ(withFormat(u"%d of %d"), "%d of %d");
    label->SetStringTable(ConstRCPtr<LStringTable>());
    panel->SetNonClientList(frame, false, true);
    EXPECT_EQ(Narrow(label->GetText()), "");
}

TEST_F(NonClientListEditPanelTest, ReleasingThePanelTakesItOffTheNameBox)
{
    // Keeps the name box alive beyond the panel, so that its event target can still be read at the
    // end.
    const RCPtr<LComboBox> names = panel->GetNameBox();
    host->RemoveChildControl(RCPtr<LControl>(panel.Get()));
    // The host removes children later, not at once, so the removal is flushed here. The log and
    // the panel reference are then dropped too, so that the fixture does not keep the panel alive.
    host->FlushDeferredRemovals();
    log = nullptr;
    panel = nullptr;
    EXPECT_FALSE(names->GetEventTarget());
}

TEST_F(NonClientListEditPanelTest, Screenshot)
{
    host->SetRect({0, 0, panel->GetSize().x + 20, panel->GetSize().y + 20});
    panel->SetNonClientList(frame, true, true);
    panel->GetExpandButton()->SetChecked(true);
    // Opening the sections is spread over idle steps, so the clock is moved on by 30 rounds of 100
    // ms before painting. Without this the picture could catch the panel half open.
    Settle();
    Paint("appedit-nonclient", *panel);
}

} // namespace
} // namespace KX::Testing
