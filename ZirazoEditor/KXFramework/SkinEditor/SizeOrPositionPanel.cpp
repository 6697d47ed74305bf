/*
 * Loads one placement of a layout axis into the panel's boxes and reference list, and reads the
 * user's edits back. Initialize binds the children and lets the reference list it finds decide
 * between position and size; SetSizePlacement and SetSizeLimitPlacement then switch between the
 * two size modes, and a read succeeds only in the mode set last. The selected index of the
 * reference list carries the reference itself, so the order in which the list is filled is part of
 * the data. While a load runs, OnControlChanged drops what it hears; at other times it tells the
 * host, which calls the matching read.
 */
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"

#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LSizeOrPositionPanel::Initialize";
constexpr char kSource[] = "SizeOrPositionPanel";

template <class T>
RCPtr<T> Child(const LControl& parent, const char16_t* name, int line)
{
    return ControlEditorChildren::Bind<T>(parent, name, kInitialize, kSource, line);
}

// A negative decimals value leaves the box's own decimal places as they are; the absolute box is
// set up that way.
void SetUp(LNumericUpDown& box, double minimum, double maximum, int32_t decimals, double increment)
{
    box.SetRange(minimum, maximum, 0);
    if (decimals >= 0)
        box.SetDecimalPlaces(decimals);
    box.increment = increment;
}

} // namespace

HRESULT LSizeOrPositionPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    // The handler has to exist before BindChildren, since ListenForChange registers through
    // m_handler.
    CreateHandler();
    try {
        BindChildren();
    } catch (const std::runtime_error&) {
        // With no mode every load and every read returns E_FAIL at its first check, so the
        // children that were left unbound are not touched through them.
        m_mode = kModeNone;
        return E_FAIL;
    }
    return S_OK;
}

void LSizeOrPositionPanel::ListenForChange(const RCPtr<LControl>& child, const WideChar* name)
{
    m_handler->RegisterNotification(&LSizeOrPositionPanel::OnControlChanged,
                                    RCPtr<LNotificationDistributor>(child.Get()), name, 0);
}

void LSizeOrPositionPanel::BindChildren()
{
    // Find may come back empty, and that is how the two layouts are told apart; Child throws for a
    // missing control, which Initialize turns into E_FAIL.
    m_referenceList = ControlEditorChildren::Find<LComboBox>(*this, u"comboBoxPositionToControl");
    if (m_referenceList) {
        m_docked = Child<LButton>(*this, u"buttonIsDocked", __LINE__);
        m_anchor = Child<LNumericUpDown>(*this, u"numericUpDownAnchor", __LINE__);
        SetUp(*m_anchor, 0.0, 1.0, 4, 0.05);
        m_mode = kModePosition;
        ListenForChange(RCPtr<LControl>(m_docked.Get()), NID_VALUE_CHANGE);
        ListenForChange(RCPtr<LControl>(m_anchor.Get()), NID_VALUE_CHANGE);
    } else {
        m_referenceList = Child<LComboBox>(*this, u"comboBoxSizeToControl", __LINE__);
        m_mode = kModeSize;
    }
    // The two offset boxes are children of relativeAbsolutePanel, so they are looked up from it
    // and not from this panel.
    const RCPtr<LControl> offsets = Child<LControl>(*this, u"relativeAbsolutePanel", __LINE__);
    m_absolute = Child<LNumericUpDown>(*offsets, u"numericUpDownAbsSize", __LINE__);
    SetUp(*m_absolute, -9999.0, 9999.0, -1, 1.0);
    m_relative = Child<LNumericUpDown>(*offsets, u"numericUpDownRelativeSize", __LINE__);
    SetUp(*m_relative, -999.9999, 999.9999, 4, 0.05);
    BindSiblingTypes();
    ListenForChange(RCPtr<LControl>(m_absolute.Get()), NID_VALUE_CHANGE);
    ListenForChange(RCPtr<LControl>(m_relative.Get()), NID_VALUE_CHANGE);
    ListenForChange(RCPtr<LControl>(m_referenceList.Get()), NID_SELECTION_CHANGE);
}

void LSizeOrPositionPanel::BindSiblingTypes()
{
    // The sub-panel is optional: without it the three buttons stay null, which is why their later
    // uses test them first. Once it is there, all three buttons are required.
    m_siblingTypes = GetChildControl(WideString(u"sizeToSibTypePanel"));
    if (!m_siblingTypes)
        return;
    m_toLayout = ControlEditorChildren::Bind<LButton>(*m_siblingTypes, u"toSibLayout", kInitialize, kSource, 67);
    m_toWidth = ControlEditorChildren::Bind<LButton>(*m_siblingTypes, u"toSibWidth", kInitialize, kSource, 68);
    m_toHeight = ControlEditorChildren::Bind<LButton>(*m_siblingTypes, u"toSibHeight", kInitialize, kSource, 69);
    // Layout is the choice until a load or the user picks another. It is checked before the
    // buttons are listened to, so this first choice is not reported as a change.
    m_toLayout->SetChecked(true);
    for (const RCPtr<LButton>* button : {&m_toLayout, &m_toWidth, &m_toHeight})
        ListenForChange(RCPtr<LControl>(button->Get()), NID_VALUE_CHANGE);
}

// The boxes are set and read through their normalized value, so the real value is converted by the
// box itself, within the range SetUp gave it. GetValue is the way back.
void LSizeOrPositionPanel::SetValue(LControl& box, double value)
{
    box.SetNormalizedValue(box.ValueToNormalized(value));
}

double LSizeOrPositionPanel::GetValue(const LControl& box)
{
    return box.NormalizedToValue(box.GetNormalizedValue());
}

void LSizeOrPositionPanel::SetBoxes(float relOffset, double absOffset)
{
    SetValue(*m_absolute, absOffset);
    SetValue(*m_relative, relOffset);
}

void LSizeOrPositionPanel::FillReferences(std::initializer_list<const char16_t*> fixed,
                                          const StringArrayT<char16_t, char>& siblings)
{
    // The fixed texts take the first indexes and the siblings follow. With PARENT, CLIENT and SELF
    // and two siblings the list has 5 items, and the siblings are items 3 and 4.
    m_referenceList->SetItemCount(int32_t(fixed.size() + siblings.GetCount()));
    int32_t index = 0;
    for (const char16_t* text : fixed)
        m_referenceList->SetItemString(index++, WideString(text));
    for (uint32_t sibling = 0; sibling < siblings.GetCount(); ++sibling)
        m_referenceList->SetItemString(index++, *siblings.GetAt(sibling));
}

// The last item with exactly that text; item 0 when there is none.
void LSizeOrPositionPanel::SelectReference(const WideString& name)
{
    const RCPtr<LListBox> list = m_referenceList->GetListBox();
    const int32_t found = list ? list->FindItem(name, true) : -1;
    m_referenceList->SetSelectedIndex(std::max(found, 0));
}

// The sub-panel grows open while a sibling is chosen and shrinks shut otherwise.
void LSizeOrPositionPanel::ShowSiblingTypes(bool show)
{
    // OnControlChanged and the size load call this whether or not the layout has the sub-panel.
    // Axis 1 is the vertical one.
    if (!m_siblingTypes)
        return;
    if (show)
        m_siblingTypes->BeginGrowAnimation(1);
    else
        m_siblingTypes->BeginShrinkAnimation(1);
}

HRESULT LSizeOrPositionPanel::SetPositionPlacement(const PositionPlacement& placement, bool docked,
                                                   const StringArrayT<char16_t, char>& siblings, bool topLevel)
{
    if (m_mode != kModePosition)
        return E_FAIL;
    // Set only after the mode check, so a refused load changes nothing. It has to cover every
    // child set below and be cleared before the return, or later user changes would be dropped
    // too.
    m_loading = true;
    SetBoxes(placement.relOffset, placement.absOffset);
    if (topLevel) {
        FillReferences({u"SCREEN", u"ACTIVE_WINDOW", u"MOUSE_POSITION"}, StringArrayT<char16_t, char>());
        m_fixedEntries = 3;
        // A top-level control has no siblings, so a reference outside the three choices is pulled
        // to the nearest one: 5 selects item 2 and -1 selects item 0.
        m_referenceList->SetSelectedIndex(std::clamp(placement.reference, 0, 2));
        // A top-level control's docked argument is not looked at: the button is unchecked and
        // disabled, and a read then gives docked as false.
        m_docked->SetChecked(false);
        m_docked->SetEnabled(false);
    } else {
        FillReferences({u"PARENT", u"CLIENT"}, siblings);
        m_fixedEntries = 2;
        // A sibling is found by its name, as its index depends on the list just filled; a fixed
        // choice is its own index.
        if (placement.reference >= kPositionSibling)
            SelectReference(placement.referenceName);
        else
            m_referenceList->SetSelectedIndex(std::max(placement.reference, 0));
        m_docked->SetChecked(docked);
        m_docked->SetEnabled(true);
    }
    SetValue(*m_anchor, placement.anchor);
    m_loading = false;
    return S_OK;
}

HRESULT LSizeOrPositionPanel::SetSizePlacement(const SizePlacement& placement,
                                               const StringArrayT<char16_t, char>& siblings, bool topLevel)
{
    // Both size modes are accepted here, so one panel can be loaded as a size and later as a
    // limit. The mode is replaced below and the reads follow it.
    if (m_mode == kModePosition || m_mode == kModeNone)
        return E_FAIL;
    m_loading = true;
    m_mode = kModeSize;
    SetBoxes(placement.relOffset, placement.absOffset);
    m_fixedEntries = 3;
    if (topLevel) {
        FillReferences({u"SCREEN", u"ACTIVE_WINDOW", u"SELF"}, StringArrayT<char16_t, char>());
        // No sibling can be chosen here, so the width, height and layout buttons have nothing to
        // qualify.
        ShowSiblingTypes(false);
        m_referenceList->SetSelectedIndex(std::clamp(placement.reference, 0, 2));
    } else {
        FillReferences({u"PARENT", u"CLIENT", u"SELF"}, siblings);
        if (placement.reference >= kSizeNamed) {
            SelectReference(placement.referenceName);
            ShowSiblingTypes(true);
            // Width and height have a reference value each; any other value from kSizeNamed up is
            // shown as layout.
            const RCPtr<LButton>& type = placement.reference == kSizeNamedWidth    ? m_toWidth
                                         : placement.reference == kSizeNamedHeight ? m_toHeight
                                                                                   : m_toLayout;
            if (type)
                type->SetChecked(true);
        } else {
            m_referenceList->SetSelectedIndex(std::max(placement.reference, 0));
            ShowSiblingTypes(false);
        }
    }
    m_loading = false;
    return S_OK;
}

HRESULT LSizeOrPositionPanel::SetSizeLimitPlacement(const LimitPlacement& placement, const StringArrayT<char16_t, char>&)
{
    if (m_mode == kModePosition || m_mode == kModeNone)
        return E_FAIL;
    m_loading = true;
    m_mode = kModeSizeLimit;
    SetBoxes(placement.relOffset, placement.absOffset);
    // A limit is relative to the control itself or to its children, so the sibling names are left
    // out of the list.
    FillReferences({u"SELF", kChildrenReference}, StringArrayT<char16_t, char>());
    // Only SELF counts as fixed. The children entry at index 1 is treated as a name, so
    // GetSizeLimitPlacement reads it back as kLimitNamed with the text "Children".
    m_fixedEntries = 1;
    if (placement.reference == kLimitNamed)
        SelectReference(placement.referenceName);
    else
        m_referenceList->SetSelectedIndex(0);
    m_loading = false;
    return S_OK;
}

// Whole pixels, halves away from zero.
void LSizeOrPositionPanel::ReadOffsets(float& relOffset, double& absOffset) const
{
    relOffset = float(GetValue(*m_relative));
    // Only the absolute offset is rounded: 2.5 becomes 3 and -2.5 becomes -3, while the relative
    // offset keeps its fraction.
    absOffset = std::round(GetValue(*m_absolute));
}

HRESULT LSizeOrPositionPanel::GetPositionPlacement(PositionPlacement& placement, bool& docked) const
{
    if (m_mode != kModePosition)
        return E_FAIL;
    ReadOffsets(placement.relOffset, placement.absOffset);
    placement.anchor = float(GetValue(*m_anchor));
    // Every index from kPositionSibling up means a sibling, so it is cut to that one value and the
    // item's text tells which sibling it is.
    placement.reference = std::min(m_referenceList->GetSelectedIndex(), int32_t(kPositionSibling));
    placement.referenceName = placement.reference == kPositionSibling ? m_referenceList->GetText() : WideString();
    docked = m_docked->IsChecked();
    return S_OK;
}

HRESULT LSizeOrPositionPanel::GetSizePlacement(SizePlacement& placement) const
{
    if (m_mode != kModeSize)
        return E_FAIL;
    ReadOffsets(placement.relOffset, placement.absOffset);
    // Siblings share kSizeNamed at first; the checked type button then turns it into the width or
    // height value. With neither checked, or without the buttons, the reference means the
    // sibling's layout.
    placement.reference = std::min(m_referenceList->GetSelectedIndex(), int32_t(kSizeNamed));
    placement.referenceName = WideString();
    if (placement.reference == kSizeNamed) {
        placement.referenceName = m_referenceList->GetText();
        if (m_toWidth && m_toWidth->IsChecked())
            placement.reference = kSizeNamedWidth;
        else if (m_toHeight && m_toHeight->IsChecked())
            placement.reference = kSizeNamedHeight;
    }
    return S_OK;
}

HRESULT LSizeOrPositionPanel::GetSizeLimitPlacement(LimitPlacement& placement) const
{
    if (m_mode != kModeSizeLimit)
        return E_FAIL;
    ReadOffsets(placement.relOffset, placement.absOffset);
    // Uses the count stored by the load, so this test and the list filled there have to agree:
    // index 0 is the control itself, index 1 and above a name.
    const bool named = m_referenceList->GetSelectedIndex() >= m_fixedEntries;
    placement.reference = named ? kLimitNamed : kLimitSelf;
    placement.referenceName = named ? m_referenceList->GetText() : WideString();
    return S_OK;
}

int LSizeOrPositionPanel::OnControlChanged(const RCPtr<LNotificationDistributor>& distributor,
                                           const RCPtr<LNotification>&)
{
    if (m_loading)
        return 1;
    if (m_mode == kModeSize) {
        // Choosing another type changes two buttons, the one that goes off and the one that comes
        // on. Dropping the first keeps the host to one notification for one choice.
        for (const RCPtr<LButton>* type : {&m_toLayout, &m_toWidth, &m_toHeight})
            if (*type && distributor.Get() == static_cast<LNotificationDistributor*>(type->Get()) && !(*type)->IsChecked())
                return 1; // the group reports the button that became checked
        // Runs for every change in size mode, so a changed offset asks again for the state the
        // selection already calls for.
        ShowSiblingTypes(m_referenceList->GetSelectedIndex() >= kSizeNamed);
    }
    // The notification carries no data: the host reads the whole placement back with the getter of
    // the current mode.
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

} // namespace KX
