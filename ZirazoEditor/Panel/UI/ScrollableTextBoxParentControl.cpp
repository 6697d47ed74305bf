/*
 * Draws a text box's border by mirroring the state of the inner box rather than its own.
 * Initialize binds the box and subscribes to its condition changes; each change runs through
 * ChooseLook, and the resulting index is shown as the frame's look. Mouse presses and the Tab key
 * are passed along so that frame and box act as one control.
 */
#include "Panel/UI/ScrollableTextBoxParentControl.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LScrollableTextBoxParentControl::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/ScrollableTextBoxParentControl";

// The order must match the kLook constants, because ChooseLook's result is an index into these
// names.
const char16_t* const kLookNames[LScrollableTextBoxParentControl::kNamedLookCount] = {
    u"TEXTBOX_LOOK_NORMAL",
    u"TEXTBOX_LOOK_HOVER",
    u"TEXTBOX_LOOK_FOCUSED",
    u"TEXTBOX_LOOK_FOCUSED_HOVER",
    u"TEXTBOX_LOOK_DISABLED",
};

} // namespace

LScrollableTextBoxParentControl::~LScrollableTextBoxParentControl() = default;

HRESULT LScrollableTextBoxParentControl::Initialize()
{
    if (const HRESULT base = LControl::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_textBox = RequireChild<LTextBox>(*this, u"textBox", {kInitializeName, kSourcePath, 37});
    m_searchIcon = RequireChild<LLabel>(*this, u"searchIcon", {kInitializeName, kSourcePath, 38});
    Listen(m_textBox, NID_CONDITION_CHANGE, &LScrollableTextBoxParentControl::OnTextBoxConditionChange);
    return S_OK;
}

LControl::Text LScrollableTextBoxParentControl::GetLookName(uint32_t index) const
{
    // Indexes 0 to 4 are named here; from 5 on the base class answers.
    return index < kNamedLookCount ? Text(kLookNames[index]) : LControl::GetLookName(index);
}

void LScrollableTextBoxParentControl::OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press)
{
    LControl::OnLeftButtonDown(press);
    // A box that already has the focus is left alone, so a press on the frame does not set it a
    // second time.
    if (m_textBox && !m_textBox->HasFocus())
        m_textBox->SetFocus(true);
}

int32_t LScrollableTextBoxParentControl::ChooseLook(uint32_t boxConditions, bool boxEnabled)
{
    using namespace ControlConditions;
    // Disabled outranks the rest: a box that is disabled while focused or hovered still gives
    // kLookDisabled.
    if (!boxEnabled)
        return kLookDisabled;
    const bool focused = (boxConditions & kHasFocus) != 0;
    // A left drag counts as hover, so the look holds while the pointer is dragged out of the box.
    // Focus with a drag gives kLookFocusedHover (3), a drag alone kLookHover (1).
    if ((boxConditions & (kHover | kLeftDrag)) != 0)
        return focused ? kLookFocusedHover : kLookHover;
    return focused ? kLookFocused : kLookNormal;
}

int LScrollableTextBoxParentControl::OnTextBoxConditionChange(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    if (!m_textBox)
        return 0;
    // The argument true includes the ancestors, so disabling a surrounding panel also gives the
    // disabled look.
    const bool enabled = m_textBox->IsEnabled(true);
    if (!enabled)
        ClearLookRegions();
    ShowLook(ChooseLook(m_textBox->GetConditions(), enabled));
    return 0;
}

HRESULT LScrollableTextBoxParentControl::OnTabKey(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    LControl* parent = GetParent();
    if (!parent)
        return LControl::OnTabKey(key);
    // The frame marks itself as visited before the parent searches for the next stop, so that the
    // search does not lead straight back to it. Without a parent there are no siblings to move to,
    // and the base class handles the key.
    key->m_visited.Add(RCPtr<LControl>(this));
    return parent->OnTabKey(key);
}

} // namespace KX
