#pragma once
// KX::LMultiStateButton ("Framework.MultiStateButton"): a button that steps through a fixed number
// of states, one further on each click and back to the first after the last. The state is the
// value in range units (0 .. NUMBER_OF_STATES - 1); each state has the seven looks of the
// button's off group at 7 * state + k. It is never a radio button.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"

namespace KX {

inline constexpr WideChar kMultiStateButtonClassName[] = u"Framework.MultiStateButton";

class LMultiStateButton : public LViewWithHandler<LMultiStateButton, LButton> {
public:
    static constexpr int32_t kLooksPerState = 7;

    LMultiStateButton(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The number of states a NUMBER_OF_STATES text gives: a decimal integer (leading blanks and a
    // sign allowed); 0, negative or not a number gives one state.
    static uint32_t StateCountFromText(const Text& text);
    // The look of a state for the conditions (a simulated press is not part of it).
    static int32_t ChooseStateLook(uint32_t state, uint32_t conditions, bool keepPressedWhileDragged);

    // The value in range units, rounded half away from zero.
    uint32_t GetState() const;
    uint32_t GetStateCount() const;

    // Only the look: no radio group.
    void OnValueChanged() override;
    // With AUTO_VALUE_SET the click advances the state.
    void OnLeftClickHook(const RCPtr<LMouseButtonParam>& release) override;
    HRESULT Initialize() override;
    // True is refused with E_FAIL, false accepted; nothing is stored.
    HRESULT SetIsRadio(bool isRadio) override;
    HRESULT UpdateButtonLook() override;
    // The button's simulated press, showing the pressed look of the current state.
    HRESULT SimulateClick() override;

protected:
    ~LMultiStateButton() override;

private:
    void Advance();
};

} // namespace KX
