// The button's state: looks, value, radio groups, create parameters and notifications. The timed
// part (auto-repeat and the simulated press) is in ButtonTiming.cpp.

#include "KXFramework/Controls/Button.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

namespace {

// The order must match the look constants in Button.h, since ChooseLook's result indexes this
// table: kOnGroup + kPressed is 9, BUTTON_ON_PRESSED.
const char16_t* const kLookNames[LButton::kLookCount] = {
    u"BUTTON_OFF", u"BUTTON_OFF_HOVER", u"BUTTON_OFF_PRESSED", u"BUTTON_OFF_FOCUSED",
    u"BUTTON_OFF_FOCUSED_HOVER", u"BUTTON_OFF_FOCUSED_PRESSED", u"BUTTON_OFF_DISABLED",
    u"BUTTON_ON", u"BUTTON_ON_HOVER", u"BUTTON_ON_PRESSED", u"BUTTON_ON_FOCUSED",
    u"BUTTON_ON_FOCUSED_HOVER", u"BUTTON_ON_FOCUSED_PRESSED", u"BUTTON_ON_DISABLED"};

// True when at least one of the bits is set, not only when all are.
bool Has(uint32_t conditions, uint32_t bits)
{
    return (conditions & bits) != 0;
}

} // namespace

LButton::LButton(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LButton::~LButton() = default;

// ---------------------------------------------------------------- looks

int32_t LButton::ChooseLook(double value, uint32_t conditions, bool passive, bool keepPressedWhileDragged)
{
    namespace Bits = ControlConditions;
    // The result is this group start plus one of seven offsets. An on button that has focus and
    // capture, with the left button down and the pointer dragged off, gives 7 + 4 = 11,
    // BUTTON_ON_FOCUSED_HOVER.
    const int32_t base = value >= 0.5 ? kOnGroup : 0;
    // Tested before the enabled bit, so a passive button never shows the disabled look; only its
    // value matters.
    if (passive)
        return base + kNormal;
    if (!Has(conditions, Bits::kEnabled))
        return base + kDisabled;
    const bool focused = Has(conditions, Bits::kHasFocus);
    const bool hovered = Has(conditions, Bits::kHover);
    const bool captured = Has(conditions, Bits::kCapture);
    // Capture is required too: a left button held down without it does not make the button look
    // pressed.
    if (captured && Has(conditions, Bits::kLeftPressed | Bits::kLeftDrag)) {
        if (hovered || keepPressedWhileDragged)
            return base + (focused ? kFocusedPressed : kPressed);
        return base + (focused ? kFocusedHover : kHover);
    }
    // Under a capture that is not a left press, hovering is ignored and the look falls through to
    // focused or normal.
    if (hovered && !captured)
        return base + (focused ? kFocusedHover : kHover);
    return base + (focused ? kFocused : kNormal);
}

HRESULT LButton::UpdateButtonLook()
{
    // While a simulated press shows, changes of value or conditions must not replace its pressed
    // look. EndSimulatedPress clears the flag before it calls this method.
    if (m_pressShowing && !m_passive)
        return S_OK;
    // A skin without the look keeps the one showing.
    ShowLook(ChooseLook(GetNormalizedValue(), GetConditions(), m_passive, m_keepPressedWhileDragged));
    return S_OK;
}

LControl::Text LButton::GetLookName(uint32_t index) const
{
    // Indexes past the button's own looks are left to the base class.
    if (index < kLookCount)
        return Text(kLookNames[index]);
    return LControl::GetLookName(index);
}

// ---------------------------------------------------------------- value and radio group

void LButton::OnValueChanged()
{
    // Only a radio button that is now on clears the others. A sibling being switched off fails the
    // IsChecked test, so the buttons do not switch each other off in turn.
    if (m_isRadio && IsChecked() && GetParent())
        SwitchOffRadioSiblings();
    UpdateButtonLook();
}

void LButton::SwitchOffRadioSiblings()
{
    LControl& parent = *GetParent();
    // The index is tested and then lowered, so the body sees count - 1 down to 0, and an empty
    // parent gives no pass.
    for (uint32_t index = parent.GetChildCount(); index-- > 0;) {
        const RCPtr<LControl>& sibling = parent.GetChildAt(index);
        if (sibling.Get() == this)
            continue;
        // Children that are no LButton, or are not radio buttons, keep their value; the group is
        // the radio buttons directly under one parent.
        if (auto* button = dynamic_cast<LButton*>(sibling.Get()); button && button->m_isRadio)
            button->SetNormalizedValue(0.0);
    }
}

bool LButton::SetChecked(bool checked)
{
    SetNormalizedValue(checked ? 1.0 : 0.0);
    return IsChecked();
}

HRESULT LButton::SetAutoValueSet(bool autoValueSet)
{
    m_autoValueSet = autoValueSet;
    return S_OK;
}

HRESULT LButton::SetIsRadio(bool isRadio)
{
    m_isRadio = isRadio;
    return S_OK;
}

void LButton::OnLeftClickHook(const RCPtr<LMouseButtonParam>&)
{
    if (!m_autoValueSet)
        return;
    // A click turns a radio button on and never off; other buttons toggle. With m_autoValueSet
    // off, the click leaves the value to others.
    SetNormalizedValue(m_isRadio || !IsChecked() ? 1.0 : 0.0);
}

// ---------------------------------------------------------------- enabling, pointer, keys, tool tip

void LButton::SetEnabled(bool enabled)
{
    LControl::SetEnabled(enabled);
    // Comes after the base call so that the look is chosen from the updated state.
    UpdateButtonLook();
}

bool LButton::ContainsPoint(PointT<int32_t> point) const
{
    // A passive button contains no point, so it is never hit by the pointer.
    return !m_passive && LControl::ContainsPoint(point);
}

HRESULT LButton::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    // The whole key code is compared, so Enter with a modifier does not match. A null key or
    // another key gives S_FALSE and starts no press.
    if (!key || key->GetKeyCode().code != KeyCode::KeyDownCode(VirtualKeys::kReturn))
        return S_FALSE;
    SimulateClick();
    return S_OK;
}

LControl::Text LButton::GetToolTipText() const
{
    // A caption cut off by the button shows whole in the tip.
    return IsTextClipped() ? GetText() : LControl::GetToolTipText();
}

// ---------------------------------------------------------------- creation and notifications

HRESULT LButton::Initialize()
{
    const HRESULT result = LControl::Initialize();
    if (result < 0)
        return result;
    // Creates m_handler, which the registration below dereferences.
    CreateHandler();
    if (m_handler->RegisterDirectNotification(&LButton::OnSimulateClickNotification, NID_SIMULATE_CLICK) < 0)
        ThrowFailedResult("Failed Result : " + FormatFailedResult(E_FAIL)
                          + " : KX::LButton::Initialize : ZirazoEditor/KXFramework/Controls/Button : Line 50");
    ReadButtonCreateParams();
    return result;
}

void LButton::ReadButtonCreateParams()
{
    Text value;
    // A parameter that is absent leaves the flag at its present setting.
    if (FindCreateParam(Text(u"AUTO_VALUE_SET"), value))
        SetAutoValueSet(IsTrueText(value));
    if (FindCreateParam(Text(u"IS_RADIO"), value))
        SetIsRadio(IsTrueText(value));
}

int LButton::OnSimulateClickNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // SimulateClick does not test the enabled state itself, so the notification is filtered here.
    // The return value is 1 whether or not a press starts.
    if (IsEnabled(true))
        SimulateClick();
    return 1;
}

// ---------------------------------------------------------------- clocks

} // namespace KX
