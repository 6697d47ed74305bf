#pragma once
// KX::LNumericUpDown ("Framework.NumericUpDown", "ZirazoEditor.EditorNumUpDown"): the number field
// of the control library. A panel holding a text box "textBox" and two auto-repeat buttons
// "buttonUp" and "buttonDown". Its value is the control base's: a position in [0, 1] mapped into
// a linear or logarithmic range. The box shows the value with a fixed number of decimal places;
// typed text is taken on Enter or when the focus leaves the box; the buttons and the Up and Down
// keys step the value by the increment.
//
// Malformed input (an empty text, a misplaced or lone "-", more than one ".", a lone ".", a
// reading that is not a finite number) shows the current value again; input outside the range is
// clamped to it. A value set with more digits than are shown ends as the value read back from its
// text, so the stored value is always the one the box shows.
//
// The box shows neither filter nor value until the first SetDecimalPlaces, SetRange or value
// change after creation; a change before the children are bound reaches nothing.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TextBox.h"

namespace KX {

class LCreateParamTable;

inline constexpr WideChar kNumericUpDownClassName[] = u"Framework.NumericUpDown";
inline constexpr WideChar kEditorNumUpDownClassName[] = u"ZirazoEditor.EditorNumUpDown";

class LNumericUpDown : public LViewWithHandler<LNumericUpDown, LPanel> {
public:
    LNumericUpDown(LControl* parent, const Text& name);

    // ------------------------------------------------------------ control operations
    // Sets the value read from the text (0 when it is no number, clamped into the range); a
    // reading that is not finite, or an empty text, changes nothing. The control's own text stays:
    // always false.
    bool SetText(const Text& text) override;
    // The box shows the new value and reads it back (see the class comment).
    void OnValueChanged() override;
    // E_FAIL unless maximum >= minimum; E_INVALIDARG for a scale other than 0 and 1, or a
    // logarithmic one not above 0; else the range is stored (the position stays) and 0.
    HRESULT SetRange(double minimum, double maximum, int32_t scale) override;
    // Up and Down pressed alone click the buttons; anything else goes to the panel.
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;
    // The field is one stop of its parent's tab order: Tab in its box moves on among the
    // field's siblings, as it would from the field itself.
    HRESULT OnTabKey(const RCPtr<LKeyParam>& key) override;
    HRESULT Initialize() override;
    // The control base's parameters, then the numeric ones.
    HRESULT ApplyCreateParams() override;
    // The control takes part in the tab order, its buttons never do.
    void PostInitialize() override;

    // ------------------------------------------------------------ the number field's own operations
    // A negative count changes nothing.
    void SetDecimalPlaces(int32_t count);
    int32_t GetDecimalPlaces() const noexcept { return m_decimalPlaces; }
    // DECIMAL_PLACES, INCREMENT, RANGE_MIN, RANGE_MAX, RANGE_TYPE, in this order, each as text; a
    // range the control refuses is dropped. 1 without a table, else 0.
    static HRESULT ApplyCreateParams(const ConstRCPtr<LCreateParamTable>& table, LNumericUpDown& control);
    // The current value with decimalPlaces places ("%0.3f" for three).
    Text FormatValue() const;
    // The box's one-argument SetText with FormatValue; 1 when the control is not initialised yet.
    HRESULT UpdateText();
    // Digits, "." with decimal places, "-" with a negative minimum.
    void UpdateCharacterFilter();
    Text GetCharacterFilter() const;
    // The current value, the minimum and the maximum in range units.
    double GetCurrentValue() const { return NormalizedToValue(GetNormalizedValue()); }
    // The current value as a whole number, halves away from zero. The range mapping leaves a few
    // units in the last place (2.5 comes back as 2.4999999999998), so the value is first taken to
    // six decimals.
    int32_t GetWholeValue() const;

    const RCPtr<LTextBox>& GetTextBox() const noexcept { return m_textBox; }
    const RCPtr<LButton>& GetButtonUp() const noexcept { return m_buttonUp; }
    const RCPtr<LButton>& GetButtonDown() const noexcept { return m_buttonDown; }

    // The step of the buttons and the arrow keys in value units; clients set it directly.
    double increment = 1.0;

protected:
    ~LNumericUpDown() override;

private:
    int OnTextValidating(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnTextValidated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnButtonAutoRepeat(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // One increment up or down, by the button that asked; nothing for another source.
    void StepBy(const RCPtr<LNotificationDistributor>& distributor);
    // The value the validated text stands for: the reading of the text, or the current value
    // when the text is malformed (then the text becomes the current value's).
    double ReadValidatedText(LTextValidationParams& params) const;
    void StoreValidatedValue(double value, LTextValidationParams& params);
    void BindChildren();
    void RegisterChildNotifications();
    bool ReachesTextBox() const { return IsInitialized() && m_textBox; }

    RCPtr<LTextBox> m_textBox;
    RCPtr<LButton> m_buttonUp;
    RCPtr<LButton> m_buttonDown;
    int32_t m_decimalPlaces = 0;
};

} // namespace KX
