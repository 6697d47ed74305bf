/*
 * Keeps a button's current state in the control's ordinary value, so stepping, counting and
 * choosing a look all start from the normalized value and the range. Initialization sets the range
 * from the create parameter; a click then moves the value one step, and the value-change hook
 * redraws. The look is computed from the state and the condition bits, except while a simulated
 * press is showing.
 */
#include "KXFramework/Controls/MultiStateButton.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/Controls/KnobValueSteps.h"

#include <algorithm>
#include <limits>

namespace KX {

namespace {

bool Has(uint32_t conditions, uint32_t bits)
{
    return (conditions & bits) != 0;
}

} // namespace

LMultiStateButton::~LMultiStateButton() = default;

// ---------------------------------------------------------------- states

uint32_t LMultiStateButton::StateCountFromText(const Text& text)
{
    const int32_t count = text.ToInt();
    // The floor of 1 also protects the caller's unsigned count - 1, which would wrap to 4294967295
    // for a count of 0.
    return count < 1 ? 1 : uint32_t(count);
}

uint32_t LMultiStateButton::GetState() const
{
    const double state = ValueSteps::Nearest(NormalizedToValue(GetNormalizedValue()));
    // A negative double has no defined conversion to unsigned, so it becomes state 0 first.
    return state > 0.0 ? uint32_t(state) : 0;
}

uint32_t LMultiStateButton::GetStateCount() const
{
    const double last = NormalizedToValue(1.0);
    return last > 0.0 ? uint32_t(last) + 1 : 1;
}

void LMultiStateButton::Advance()
{
    const uint32_t state = GetState();
    const double lastValue = NormalizedToValue(1.0);
    const uint32_t last = lastValue > 0.0 ? uint32_t(lastValue) : 0;
    // With three states the range ends at 2: state 1 goes to 2, and state 2 wraps to normalized
    // 0.0, the first state.
    SetNormalizedValue(state < last ? ValueToNormalized(double(state) + 1.0) : 0.0);
}

void LMultiStateButton::OnLeftClickHook(const RCPtr<LMouseButtonParam>&)
{
    if (GetAutoValueSet())
        Advance();
}

void LMultiStateButton::OnValueChanged()
{
    UpdateButtonLook();
}

HRESULT LMultiStateButton::SetIsRadio(bool isRadio)
{
    return isRadio ? E_FAIL : S_OK;
}

// ---------------------------------------------------------------- looks

int32_t LMultiStateButton::ChooseStateLook(uint32_t state, uint32_t conditions, bool keepPressedWhileDragged)
{
    namespace Bits = ControlConditions;
    // The cap keeps base plus any look offset below 7 within int32_t; state 2 gives base 14.
    const int32_t base = int32_t(std::min<uint32_t>(state, uint32_t(std::numeric_limits<int32_t>::max() / kLooksPerState - 1)))
                         * kLooksPerState;
    if (!Has(conditions, Bits::kEnabled))
        return base + kDisabled;
    const bool focused = Has(conditions, Bits::kHasFocus);
    const bool hovered = Has(conditions, Bits::kHover);
    const bool captured = Has(conditions, Bits::kCapture);
    // Only a press that became a drag counts as pressed: a held button that has not moved shows
    // the look of its state.
    if (captured && Has(conditions, Bits::kLeftDrag)) {
        if (hovered || keepPressedWhileDragged)
            return base + (focused ? kFocusedPressed : kPressed);
        // Dragged off the button, the press shows as hover although the pointer is elsewhere.
        return base + (focused ? kFocusedHover : kHover);
    }
    if (hovered && !captured)
        return base + (focused ? kFocusedHover : kHover);
    return base + (focused ? kFocused : kNormal);
}

HRESULT LMultiStateButton::UpdateButtonLook()
{
    // Redrawing here would replace the pressed look that SimulateClick put up.
    if (m_passive || IsPressShowing())
        return S_OK;
    ShowLook(ChooseStateLook(GetState(), GetConditions(), m_keepPressedWhileDragged));
    return S_OK;
}

HRESULT LMultiStateButton::SimulateClick()
{
    const HRESULT result = LButton::SimulateClick();
    const int32_t base = int32_t(GetState()) * kLooksPerState;
    // Set after the base call, so this state's pressed look is the one that remains.
    ShowLook(base + (HasFocus() ? kFocusedPressed : kPressed));
    return result;
}

// ---------------------------------------------------------------- creation and notifications

HRESULT LMultiStateButton::Initialize()
{
    const HRESULT result = LButton::Initialize();
    if (result < 0)
        return result;
    CreateHandler();
    Text states;
    // Three states give the range 0 to 2; without the parameter the existing range stays.
    if (FindCreateParam(Text(u"NUMBER_OF_STATES"), states))
        SetRange(0.0, double(StateCountFromText(states) - 1), kLinearScale);
    return S_OK;
}

} // namespace KX
