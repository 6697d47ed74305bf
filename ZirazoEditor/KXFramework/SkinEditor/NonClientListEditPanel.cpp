/*
 * Loads a non-client list into a set of child controls and turns what the user does there back
 * into a list. Initialize binds the children and registers the handlers; after that
 * SetNonClientList fills the controls from a list. An edit runs the other way:
 * OnDockingValueChange reads the controls, asks for the list with those parts and reloads through
 * OnNonClientListSelectionChange, which announces the change. Both directions share m_list, the
 * list on show, and m_updating, which makes the selection and value handlers return early while
 * the panel itself sets controls.
 */
#include "KXFramework/SkinEditor/NonClientListEditPanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorTextFormat.h"
#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/ComboItems.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/SectionSteps.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/SkinEditor/RenameSkinDlg.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <stdexcept>

namespace KX {

namespace {

using SectionSteps::Expand;
using SectionSteps::kHorizontal;
using SectionSteps::kVertical;
using SectionSteps::WholeValueOf;

// Indexed by Edge, like kEdgeUpDownNames: entry n is bound to m_edgeButtons[n]. A swapped pair
// would still bind, and each of the two controls would then edit the other's edge.
constexpr const char16_t* kEdgeButtonNames[] = {u"buttonEnabledLeft", u"buttonEnabledTop", u"buttonEnabledRight",
                                                u"buttonEnabledBottom", u"buttonEnabledWidth", u"buttonEnabledHeight"};
constexpr const char16_t* kEdgeUpDownNames[] = {u"numericUpDownDockingLeft",  u"numericUpDownDockingTop",
                                                u"numericUpDownDockingRight", u"numericUpDownDockingBottom",
                                                u"numericUpDownDockingWidth", u"numericUpDownDockingHeight"};
// The captions beside the four offsets, looked up each time a docked part is shown.
constexpr const char16_t* kEdgeLabelNames[] = {u"labelLeftOffset", u"labelTopOffset", u"labelRightOffset",
                                               u"labelBottomOffset"};
// Anchor bits for kLeft to kBottom only. Width and height have no bit, since the placement keeps
// them as hasWidth and hasHeight, so loops that use this table must stop at kBottom.
constexpr int32_t kSideBits[] = {DockedPartPlacement::kLeft, DockedPartPlacement::kTop, DockedPartPlacement::kRight,
                                 DockedPartPlacement::kBottom};

// Passed when the panel calls its own handlers. IsSender matches it with no control, so
// OnOverrideOrExpandChange then adjusts the layout and stops before it reloads the list.
const RCPtr<LNotificationDistributor> kNoSender;
const RCPtr<LNotification> kNoNotification;

// Accepts a missing button: a child whose parent panel was not found stays null after
// BindChildren.
void Check(const RCPtr<LButton>& button, bool checked)
{
    if (button)
        button->SetChecked(checked);
}

// Hands out a copy, so the caller can replace entries without touching the shared list; a null
// list gives an empty one.
DockedPartList PartsOf(const ConstRCPtr<LNonClientList>& list)
{
    return list ? list->GetParts() : DockedPartList();
}

} // namespace

LNonClientListEditPanel::~LNonClientListEditPanel() = default;

// The rename command is looked up by name alone, because it was registered without a distributor.
// Everything else takes the normal route through the handler base class.
void LNonClientListEditPanel::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                  const RCPtr<LNotification>& notification)
{
    // The rename command comes from the name box's popup, not from a registered distributor.
    if (IsInitialized() && m_handler && notification &&
        m_handler->FindHandler(nullptr, notification->GetName().GetConstBuffer()) != nullptr) {
        // A zero result counts as not finished here, so the command then goes on to the plain
        // panel handling too.
        if (m_handler->Dispatch(kNoSender, notification) == 0)
            LPanel::ReceiveNotification(distributor, notification);
        return;
    }
    LClientWithHandler::ReceiveNotification(distributor, notification);
}

// The order matters: ListenToChildren and SetUpContextMenu use m_handler, so CreateHandler comes
// first, and they register on the children that BindChildren has found.
HRESULT LNonClientListEditPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    try {
        CreateHandler();
        BindChildren();
        // The four sides take offsets from -9999 to 9999, while width and height start at 1. The
        // ranges are set before the listeners exist, so a value adjusted by a new range does not
        // arrive as an edit.
        for (int32_t edge = 0; edge < kEdgeCount; ++edge)
            if (m_edgeUpDowns[edge])
                m_edgeUpDowns[edge]->SetRange(edge < kWidth ? -kOffsetLimit : 1.0, kOffsetLimit, 0);
        ListenToChildren();
        SetUpContextMenu();
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    return S_OK;
}

// Looks children up level by level, each under its own parent panel. If a parent is missing, its
// children stay null, and the rest of the class tests for null before it uses them.
void LNonClientListEditPanel::BindChildren()
{
    using ControlEditorChildren::Find;
    m_header = Find<LControl>(*this, u"panelHeader");
    m_nameAndButton = Find<LControl>(*this, u"panelNameCollapseButton");
    m_editArea = Find<LControl>(*this, u"panelEditNonClientList");
    m_selectionRow = Find<LControl>(*this, u"panelDockedPartSelection");
    if (m_header)
        m_override = Find<LButton>(*m_header, u"buttonOverrideNonClientList");
    if (m_nameAndButton) {
        m_nameBox = Find<LComboBox>(*m_nameAndButton, u"comboTextBoxName");
        m_expand = Find<LButton>(*m_nameAndButton, u"buttonExpandCollapse");
    }
    if (m_selectionRow) {
        m_add = Find<LButton>(*m_selectionRow, u"buttonAddDockedPart");
        m_dockedPartBox = Find<LComboBox>(*m_selectionRow, u"comboBoxShowDockedPart");
        m_countLabel = Find<LLabel>(*m_selectionRow, u"labelNumberDockedParts");
        m_remove = Find<LButton>(*m_selectionRow, u"buttonRemoveDockedPart");
    }
    if (m_editArea) {
        m_docking = Find<LControl>(*m_editArea, u"panelDocking");
        m_partPanel = Find<LPartEditPanel>(*m_editArea, u"panelPart");
    }
    if (m_docking)
        for (int32_t edge = 0; edge < kEdgeCount; ++edge) {
            m_edgeButtons[edge] = Find<LButton>(*m_docking, kEdgeButtonNames[edge]);
            m_edgeUpDowns[edge] = Find<LNumericUpDown>(*m_docking, kEdgeUpDownNames[edge]);
        }
}

void LNonClientListEditPanel::ListenToChildren()
{
    // Registers a handler only for a child that exists, so a skin without some control still
    // initializes.
    const auto listen = [this](const auto& child, const WideChar* name, Handler handler) {
        if (child)
            m_handler->AddHandler(handler, 0, RCPtr<LNotificationDistributor>(child.Get()), name);
    };
    listen(m_override, NID_VALUE_CHANGE, &LNonClientListEditPanel::OnOverrideOrExpandChange);
    listen(m_expand, NID_VALUE_CHANGE, &LNonClientListEditPanel::OnOverrideOrExpandChange);
    listen(m_nameBox, NID_SELECTION_CHANGE, &LNonClientListEditPanel::OnNonClientListSelectionChange);
    listen(m_dockedPartBox, NID_SELECTION_CHANGE, &LNonClientListEditPanel::OnDockedPartSelectionChange);
    // All six edges share one handler. It rereads the whole set of controls on each change, so it
    // does not need to know which one was touched.
    for (Edge edge : {kBottom, kHeight, kLeft, kRight, kTop, kWidth})
        listen(m_edgeButtons[edge], NID_VALUE_CHANGE, &LNonClientListEditPanel::OnDockingValueChange);
    for (Edge edge : {kTop, kLeft, kBottom, kRight, kWidth, kHeight})
        listen(m_edgeUpDowns[edge], NID_VALUE_CHANGE, &LNonClientListEditPanel::OnDockingValueChange);
    // A change inside the embedded part editor is an edit of the docked part as well: the visual
    // part and the placement are rebuilt together by the same handler.
    listen(m_partPanel, NID_VALUE_CHANGE, &LNonClientListEditPanel::OnDockingValueChange);
    listen(m_add, NID_LEFT_CLICK, &LNonClientListEditPanel::OnDockedPartButtonClick);
    listen(m_remove, NID_LEFT_CLICK, &LNonClientListEditPanel::OnDockedPartButtonClick);
}

// The name box's one-item menu; the name box hands its command to the panel, which counts that
// link as an internal reference of its own.
void LNonClientListEditPanel::SetUpContextMenu()
{
    // Without a name box there is no menu, no rename handler and no extra reference to give back
    // later.
    if (!m_nameBox)
        return;
    const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    menu->InsertMenuItem(0, RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(
                                WideString(kRenameItemLabel), WideString(kRenameNotification), true, false, false)));
    m_nameBox->SetContextMenu(menu);
    m_nameBox->SetEventTarget(RCPtr<LNotificationReceiver>(static_cast<LNotificationClient*>(this)));
    IncrementInternalReferences();
    // Remembers that the reference above is owed, so ReleaseInternalReferences gives it back once
    // and only if it was taken.
    m_eventTargetHeld = true;
    if (Failed(m_handler->AddDirectHandler(&LNonClientListEditPanel::OnRenameNonClientList, 0, kRenameNotification)))
        ThrowFailedResult(kRenameBindingError);
}

// Gives the reference back only while the name box still points at this panel. The flag is cleared
// first, so a repeated or nested call goes straight to the base class.
HRESULT LNonClientListEditPanel::ReleaseInternalReferences()
{
    // Counted off before the link goes, so that dropping it is never taken for a last release.
    if (m_eventTargetHeld && m_nameBox &&
        m_nameBox->GetEventTarget().Get() == static_cast<LNotificationReceiver*>(static_cast<LNotificationClient*>(this))) {
        m_eventTargetHeld = false;
        DecrementInternalReferences();
        m_nameBox->SetEventTarget(RCPtr<LNotificationReceiver>());
    }
    return LPanel::ReleaseInternalReferences();
}

// ---------------------------------------------------------------- loading a list

int LNonClientListEditPanel::SetNonClientList(const ConstRCPtr<LNonClientList>& list, bool overrideMode,
                                              bool overrideOn)
{
    const RCPtr<LControl> self(this);
    m_updating = true;
    m_overrideMode = overrideMode;
    if (!overrideMode) {
        // Plain mode has no switch to offer, so the button is checked and folded away. Checked
        // matters: IsOverrideOn then holds in plain mode too, and the layout code needs no
        // separate case.
        Check(m_override, true);
        Expand(RCPtr<LControl>(m_override.Get()), false, kHorizontal);
    } else {
        // Override mode starts from off. A null list leaves it so; the branches below turn it on
        // where it applies.
        Check(m_override, false);
    }
    // Must come before the selections below, which refer to the items filled in here.
    FillNameBox();
    if (!list) {
        ShowNoDockedParts();
        m_list = nullptr;
    } else if (list == EmptyNonClientList() || list->GetCount() == 0) {
        ShowNoDockedParts();
        // An empty list in override mode means that the look overrides with nothing, so the switch
        // is on whatever overrideOn says. A null list, by contrast, means no override at all.
        if (overrideMode)
            Check(m_override, true);
        // Plain mode makes no such difference: an empty list is stored as null there.
        m_list = overrideMode ? EmptyNonClientList() : ConstRCPtr<LNonClientList>();
    } else {
        if (overrideMode)
            Check(m_override, overrideOn);
        if (m_expand)
            m_expand->SetVisible(true);
        m_list = list;
        ShowDockedParts();
    }
    // Called without a sender, so only the sections are opened or closed to suit the switch and
    // the expand button.
    OnOverrideOrExpandChange(kNoSender, kNoNotification);
    m_updating = false;
    // Has to wait until m_updating is false, because the handler returns at once while it is set.
    // An empty list gets no further than its index test.
    if (m_list)
        OnDockedPartSelectionChange(kNoSender, kNoNotification);
    return 0;
}

// With the switch off, m_list is kept and only the answer is null, so a list that was switched off
// can come back when the switch is turned on again.
int LNonClientListEditPanel::GetNonClientList(ConstRCPtr<LNonClientList>& list) const
{
    list = m_overrideMode && !IsOverrideOn() ? ConstRCPtr<LNonClientList>() : m_list;
    return 0;
}

// Puts the no-list entry first, so index 0 stands for no list throughout the panel and the name at
// position n of the registry's answer becomes item n + 1.
void LNonClientListEditPanel::FillNameBox()
{
    if (!m_nameBox)
        return;
    StringArrayT<char16_t, char> names;
    LNonClientList::GetListNames(names, false);
    std::vector<WideString> items{WideString(kNoListItem)};
    for (uint32_t index = 0; index < names.GetCount(); ++index)
        items.push_back(*names.GetAt(index));
    ComboItems::SetItems(*m_nameBox, items);
}

// The label's own text is a format: shown unformatted, it would read "%d docked parts".
void LNonClientListEditPanel::ShowDockedPartCount(int32_t count)
{
    if (!m_countLabel)
        return;
    WideString format;
    if (const ConstRCPtr<LStringTable>& table = m_countLabel->GetStringTable())
        table->GetString(WideString(kCountLabelId), format);
    m_countLabel->SetText(FormatDescriptorText(format, WideString(u"%d"), count));
}

// Needs a filled name box, since item 0 is its no-list entry. Unchecking the expand button as well
// as hiding it makes the layout handler treat the panel as closed.
void LNonClientListEditPanel::ShowNoDockedParts()
{
    ShowDockedPartCount(0);
    if (m_nameBox)
        m_nameBox->SetSelectedIndex(0);
    if (m_dockedPartBox)
        m_dockedPartBox->SetSelectedIndex(-1);
    if (m_expand) {
        m_expand->SetChecked(false);
        m_expand->SetVisible(false);
    }
}

// Expects m_list to be set and to hold at least one docked part; SetNonClientList sorts out the
// other cases first.
void LNonClientListEditPanel::ShowDockedParts()
{
    const WideString& name = m_list->GetName();
    if (name.StartsWith(u"*") && m_nameBox) {
        // A name with a leading asterisk belongs to an anonymous list. It is shown as text with no
        // item selected.
        m_nameBox->SetSelectedIndex(-1);
        m_nameBox->SetText(name);
    } else {
        SelectName(name);
    }
    const int32_t count = int32_t(m_list->GetCount());
    ShowDockedPartCount(count);
    if (!m_dockedPartBox)
        return;
    m_dockedPartBox->SetItemCount(count);
    // The last docked part cannot be taken out with the button: with two parts it is enabled, with
    // one it is not.
    if (m_remove)
        m_remove->SetEnabled(count > 1);
    // Items count from 1 for the user: index 0 reads "Docked Part 1".
    for (int32_t index = 0; index < count; ++index)
        m_dockedPartBox->SetItemString(index, WideString::Format(kDockedPartItem, index + 1));
    // A selection that already exists is kept, so a reload after an edit stays on the same docked
    // part; only a box without one goes to the first.
    if (m_dockedPartBox->GetSelectedIndex() < 0)
        m_dockedPartBox->SetSelectedIndex(0);
}

// A name that is not among the items is still shown, as text without a selection.
// OnDockingValueChange relies on this for anonymous lists, whose name is read back from the text.
void LNonClientListEditPanel::SelectName(const WideString& name)
{
    if (!m_nameBox)
        return;
    const RCPtr<LListBox> list = m_nameBox->GetListBox();
    const int32_t index = list ? list->FindItem(name, false) : -1;
    m_nameBox->SetSelectedIndex(index);
    if (index < 0)
        m_nameBox->SetText(name);
}

// ---------------------------------------------------------------- handlers

int LNonClientListEditPanel::OnOverrideOrExpandChange(const RCPtr<LNotificationDistributor>& distributor,
                                                      const RCPtr<LNotification>&)
{
    const RCPtr<LControl> self(this);
    // Editing needs both the switch and the expand button. With the switch on and the button off,
    // just the name row stays open, so a list can still be picked.
    const bool editing = IsOverrideOn() && m_expand && m_expand->IsChecked();
    // The editing area and the panel itself follow, down to the header and name row, so that a
    // closed panel leaves no gap in its owner.
    Expand(self, editing);
    Expand(m_editArea, editing);
    Expand(m_selectionRow, editing);
    Expand(m_docking, editing);
    if (m_partPanel)
        m_partPanel->SetCollapsed(!editing);
    Expand(m_nameAndButton, IsOverrideOn());
    // Only the switch itself changes which list applies; other callers wanted the layout alone.
    if (!IsSender(distributor, m_override.Get()))
        return 1;
    // With no list, moving the box to item 0 raises the selection change that reloads the panel.
    // If the box is there already, no change would come, so the handler is called directly.
    if (!m_list && m_nameBox && m_nameBox->GetSelectedIndex() != 0)
        m_nameBox->SetSelectedIndex(0);
    else
        OnNonClientListSelectionChange(distributor, kNoNotification);
    return 1;
}

// Derives the list from the name box, reloads the panel with it and announces the change. The text
// must be current when this is called, because the lookup goes by name.
int LNonClientListEditPanel::OnNonClientListSelectionChange(const RCPtr<LNotificationDistributor>&,
                                                            const RCPtr<LNotification>&)
{
    if (m_updating || !m_nameBox)
        return 1;
    const RCPtr<LControl> self(this);
    // Item 0 gives the empty list when an override is on and null otherwise, the same two meanings
    // that SetNonClientList tells apart.
    if (m_nameBox->GetSelectedIndex() == 0)
        m_list = m_overrideMode && IsOverrideOn() ? EmptyNonClientList() : ConstRCPtr<LNonClientList>();
    else
        m_list = LNonClientList::FindList(m_nameBox->GetText(), true);
    SetNonClientList(m_list, m_overrideMode, IsOverrideOn());
    if (!m_updating)
        SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

// Gives -1 when nothing can be edited, including a box without a selection. Otherwise the index is
// held inside the list: with index 2 selected and two parts left, the result is 1.
int32_t LNonClientListEditPanel::SelectedDockedPart() const
{
    if (!m_dockedPartBox || !m_list || m_list->GetCount() == 0)
        return -1;
    return std::min(m_dockedPartBox->GetSelectedIndex(), int32_t(m_list->GetCount()) - 1);
}

int LNonClientListEditPanel::OnDockedPartSelectionChange(const RCPtr<LNotificationDistributor>& distributor,
                                                         const RCPtr<LNotification>& notification)
{
    const int32_t index = SelectedDockedPart();
    if (index < 0 || m_updating)
        return 1;
    const RCPtr<LControl> self(this);
    m_updating = true;
    const ConstRCPtr<LDockedPart> docked = m_list->GetPart(uint32_t(index));
    if (m_partPanel) {
        ConstRCPtr<LVisualPartDescriptor> shown;
        // Until a part has been loaded, the part editor's controls do not stand for one, so it is
        // not asked what it shows.
        if (m_partShown)
            m_partPanel->GetPartDescriptor(shown);
        // Loading a part closes the part editor's sections. Skipping the load when its controls
        // already yield this part keeps the editor open while the user works in it.
        if (!m_partShown || shown != docked->GetPart()) {
            m_partPanel->SetPartDescriptor(docked->GetPart());
            m_partShown = true;
        }
    }
    OnOverrideOrExpandChange(distributor, notification);
    // Still under m_updating, so the checks and values set here are not taken for edits by
    // OnDockingValueChange.
    ShowDockedPart(*docked);
    m_updating = false;
    return 1;
}

void LNonClientListEditPanel::ShowDockedPart(const LDockedPart& docked)
{
    const DockedPartPlacement& placement = docked.GetPlacement();
    bool on[kEdgeCount];
    for (int32_t side = kLeft; side <= kBottom; ++side)
        on[side] = (placement.anchors & kSideBits[side]) != 0;
    on[kWidth] = placement.hasWidth;
    on[kHeight] = placement.hasHeight;
    for (int32_t edge = 0; edge < kEdgeCount; ++edge) {
        Check(m_edgeButtons[edge], on[edge]);
        // The number beside an edge is visible only while that edge is in use.
        if (m_edgeUpDowns[edge])
            m_edgeUpDowns[edge]->SetVisible(on[edge]);
    }
    for (int32_t side = kLeft; side <= kBottom; ++side)
        if (const RCPtr<LControl>& label = m_docking ? m_docking->GetChildControl(Text(kEdgeLabelNames[side]))
                                                     : RCPtr<LControl>())
            label->SetVisible(on[side]);
    const ConstRCPtr<LVisualPartDescriptor>& part = docked.GetPart();
    // For a width or height that is not fixed, the hidden up-down gets the part's own size. A part
    // 16 wide without a fixed width puts 16 there, so ticking the button starts from the size
    // already seen.
    const double values[kEdgeCount] = {
        double(placement.offsetLeft), double(placement.offsetTop), double(placement.offsetRight),
        double(placement.offsetBottom),
        double(placement.hasWidth ? placement.width : part ? int32_t(part->GetSize().width) : 0),
        double(placement.hasHeight ? placement.height : part ? int32_t(part->GetSize().height) : 0)};
    for (int32_t edge = 0; edge < kEdgeCount; ++edge)
        if (m_edgeUpDowns[edge])
            m_edgeUpDowns[edge]->SetValue(values[edge]);
}

// Rebuilds the selected docked part from the controls, swaps it into a copy of the list and asks
// for the list with those parts. Nothing is changed in place, since lists and docked parts may be
// in use elsewhere.
int LNonClientListEditPanel::OnDockingValueChange(const RCPtr<LNotificationDistributor>& distributor,
                                                  const RCPtr<LNotification>&)
{
    const int32_t index = SelectedDockedPart();
    if (m_updating || index < 0)
        return 1;
    const RCPtr<LControl> self(this);
    // A part editor that builds no part leaves the docked part's own part in place.
    ConstRCPtr<LVisualPartDescriptor> part;
    if (m_partPanel)
        m_partPanel->GetPartDescriptor(part);
    if (!part)
        part = m_list->GetPart(uint32_t(index))->GetPart();
    DockedPartPlacement placement;
    for (int32_t side = kLeft; side <= kBottom; ++side)
        if (m_edgeButtons[side] && m_edgeButtons[side]->IsChecked())
            placement.anchors |= kSideBits[side];
    placement.hasWidth = m_edgeButtons[kWidth] && m_edgeButtons[kWidth]->IsChecked();
    placement.hasHeight = m_edgeButtons[kHeight] && m_edgeButtons[kHeight]->IsChecked();
    // Offsets and sizes are stored even when their edge is off; the anchor bits and the two flags
    // say which of them count.
    placement.offsetLeft = WholeValueOf(m_edgeUpDowns[kLeft]);
    placement.offsetTop = WholeValueOf(m_edgeUpDowns[kTop]);
    placement.offsetRight = WholeValueOf(m_edgeUpDowns[kRight]);
    placement.offsetBottom = WholeValueOf(m_edgeUpDowns[kBottom]);
    placement.width = WholeValueOf(m_edgeUpDowns[kWidth]);
    placement.height = WholeValueOf(m_edgeUpDowns[kHeight]);
    DockedPartList parts = PartsOf(m_list);
    const ConstRCPtr<LDockedPart> edited = LDockedPart::Create(part, placement);
    parts[size_t(index)] = edited;
    const ConstRCPtr<LNonClientList> interned = LNonClientList::GetAnonymousList(parts);
    // The same list coming back means that the controls describe what is already there, so no
    // reload or notification follows.
    if (interned == m_list)
        return 1;
    m_list = interned;
    // The selections below are the panel's own: the one change is announced once, after them.
    m_updating = true;
    // A list keeps its docked parts in their own order, so the edited one may move: the box
    // follows it there instead of showing whichever part took its place.
    const DockedPartList& kept = m_list->GetParts();
    // If the list holds the same docked part more than once, the box goes to the first of them.
    for (size_t at = 0; at < kept.size(); ++at)
        if (kept[at] == edited) {
            if (m_dockedPartBox)
                m_dockedPartBox->SetSelectedIndex(int32_t(at));
            break;
        }
    // The handler called below finds the list by the text in the name box, so the new name must be
    // there first, and m_updating must be false again or that handler would do nothing.
    SelectName(m_list->GetName());
    m_updating = false;
    OnNonClientListSelectionChange(distributor, kNoNotification);
    return 1;
}

int LNonClientListEditPanel::OnDockedPartButtonClick(const RCPtr<LNotificationDistributor>& distributor,
                                                     const RCPtr<LNotification>&)
{
    if (IsSender(distributor, m_add.Get()))
        AddDockedPart();
    else if (IsSender(distributor, m_remove.Get()))
        RemoveDockedPart();
    return 1;
}

int LNonClientListEditPanel::AddDockedPart()
{
    if (!m_list || m_list->GetCount() == 0)
        return 1;
    DockedPartList parts = m_list->GetParts();
    // back() needs the test for an empty list above. The standard allows push_back to take an
    // element of the same vector.
    parts.push_back(parts.back());
    return ShowEditedParts(parts);
}

int LNonClientListEditPanel::RemoveDockedPart()
{
    // Takes the box's own index, not the limited one from SelectedDockedPart, so an index past the
    // end removes nothing. A null list gives -1, which ends the test before m_list is used.
    const int32_t index = m_dockedPartBox && m_list ? m_dockedPartBox->GetSelectedIndex() : -1;
    if (index < 0 || index >= int32_t(m_list->GetCount()))
        return 1;
    DockedPartList parts = m_list->GetParts();
    parts.erase(parts.begin() + index);
    return ShowEditedParts(parts);
}

// Keeps the mode and the switch as they are and loads the edited list directly, without going
// through the name box.
int LNonClientListEditPanel::ShowEditedParts(const DockedPartList& parts)
{
    const RCPtr<LControl> self(this);
    return SetNonClientList(LNonClientList::GetAnonymousList(parts), m_overrideMode, IsOverrideOn());
}

// Answers 0 on each path, whether or not a rename took place. The menu item is checked by its
// notification name, so another item of the same menu is ignored.
int LNonClientListEditPanel::OnRenameNonClientList(const RCPtr<LNotificationDistributor>&,
                                                   const RCPtr<LNotification>& notification)
{
    const auto* activation = notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get())
                                          : nullptr;
    if (!GetDescriptor() || !m_nameBox || !activation || !activation->m_menu || activation->m_index < 0)
        return 0;
    const RCPtr<LMenuItemDescriptor> item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    if (!item || item->GetNotificationName() != WideString(kRenameNotification))
        return 0;
    const RCPtr<LDialog> made = ControlEditorChildren::CreateEditorDialog(LRenameSkinDlg::kDescriptorName);
    const RCPtr<LRenameSkinDlg> dialog(dynamic_cast<LRenameSkinDlg*>(made.Get()));
    if (!dialog)
        return 0;
    // Holds the panel while the modal dialog runs, as the owner could let go of it in the
    // meantime.
    const RCPtr<LControl> self(this);
    const WideString oldName = m_nameBox->GetText();
    WideStringArray namesInUse;
    LNonClientList::GetListNames(namesInUse, true);
    dialog->PrepareComponentRename(WideString(LRenameSkinDlg::kKindNonClientList), oldName, namesInUse);
    if (dialog->ShowModal() != DialogResults::kOk)
        return 0;
    WideString newName;
    dialog->GetNewName(newName);
    // A leading asterisk marks anonymous lists, so a user's name may not begin with one.
    if (newName.IsEmpty() || newName.StartsWith(u"*"))
        return 0;
    LNonClientList::Rename(oldName, newName);
    // Without the flag, refilling and selecting would run the selection handler, which reloads the
    // list and announces a change although only its name is new.
    m_updating = true;
    FillNameBox();
    SelectName(newName);
    m_updating = false;
    return 0;
}

bool LNonClientListEditPanel::IsSender(const RCPtr<LNotificationDistributor>& distributor, const LControl* control) const
{
    // The null test is needed: without it a call with no sender would match a button that was
    // never found.
    return control && distributor.Get() == static_cast<const LNotificationDistributor*>(control);
}

} // namespace KX
