#include "KXFramework/Controls/NumericUpDown.h"

#include "KXFramework/Controls/TypedNumber.h"

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cmath>

namespace KX {

namespace {

// A create parameter's text read through the C library's conversions.
bool FindParam(const LCreateParamTable& table, const char16_t* id, LControl::Text& value)
{
    return table.FindParam(LControl::Text(id), value);
}

} // namespace

LNumericUpDown::LNumericUpDown(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LNumericUpDown::~LNumericUpDown() = default;

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- value and range

// An empty text names no number and keeps the value, as it does when typed: the control base
// hands a top-level control its own (empty) text when the control joins a window.
bool LNumericUpDown::SetText(const Text& text)
{
    const double reading = text.ToDouble();
    if (!text.IsEmpty() && std::isfinite(reading))
        SetNormalizedValue(ValueToNormalized(reading));
    return false;
}

HRESULT LNumericUpDown::SetRange(double minimum, double maximum, int32_t scale)
{
    if (!(maximum >= minimum))
        return E_FAIL;
    const HRESULT result = LPanel::SetRange(minimum, maximum, scale);
    if (Failed(result))
        return result;
    UpdateCharacterFilter();
    UpdateText();
    return S_OK;
}

void LNumericUpDown::SetDecimalPlaces(int32_t count)
{
    if (count < 0)
        return;
    m_decimalPlaces = count;
    UpdateCharacterFilter();
    UpdateText();
}

namespace {

double Whole(double value)
{
    return std::round(std::round(value * 1e6) / 1e6);
}

} // namespace

int32_t LNumericUpDown::GetWholeValue() const
{
    return detail::RoundToInt32(Whole(GetCurrentValue()));
}

// A whole-number box rounds halves away from zero, as every float handed back as an integer does
// here (the formatter alone would round 2.5 to the even 2).
LControl::Text LNumericUpDown::FormatValue() const
{
    if (m_decimalPlaces == 0)
        return Text::Format(u"%0.0f", Whole(GetCurrentValue()));
    const Text format = Text(u"%0.") + Text::Format(u"%df", static_cast<int>(m_decimalPlaces));
    return Text::Format(format.GetConstBuffer(), GetCurrentValue());
}

HRESULT LNumericUpDown::UpdateText()
{
    if (!ReachesTextBox())
        return S_FALSE;
    return m_textBox->SetText(FormatValue()) ? S_OK : S_FALSE;
}

LControl::Text LNumericUpDown::GetCharacterFilter() const
{
    // The separators and the minus pass whatever the places and the range: dropped, "64,5" would
    // be read as 645 and "-5" as 5; kept, a fraction where none is shown names no number and
    // keeps the value, and a number outside the range is clamped to it.
    return Text(u"0123456789.,-");
}

void LNumericUpDown::UpdateCharacterFilter()
{
    if (ReachesTextBox())
        m_textBox->SetCharacterFilter(GetCharacterFilter(), true);
}

// The box validates the new text at once; reading it back stores the value it shows (a nested
// change that comes first), so both NID_VALUE_CHANGE notifications carry the final value. The
// nesting ends because the value read back from a formatted text formats to the same text.
void LNumericUpDown::OnValueChanged()
{
    if (!ReachesTextBox())
        return;
    const RCPtr<LNumericUpDown> self(this);
    UpdateText();
    m_textBox->CanLoseFocus();
}

// ---------------------------------------------------------------- validation

double LNumericUpDown::ReadValidatedText(LTextValidationParams& params) const
{
    const double current = GetCurrentValue();
    const Text typed = params.m_text;
    if (typed.IsEmpty()) {
        params.m_text = FormatValue();
        return current;
    }
    double reading = 0.0;
    if (!ReadTypedNumber(std::u16string_view(typed.GetConstBuffer(), typed.GetLength()), m_decimalPlaces > 0, reading)) {
        params.m_text = FormatValue();
        return current;
    }
    return reading;
}

void LNumericUpDown::StoreValidatedValue(double value, LTextValidationParams& params)
{
    const double minimum = GetRangeMinimum(), maximum = GetRangeMaximum();
    const double current = GetCurrentValue();
    const double clamped = value < minimum ? minimum : std::min(maximum, value);
    if (clamped != current) {
        SetNormalizedValue(ValueToNormalized(clamped));
        params.m_text = FormatValue();
    } else if (current == minimum || current == maximum || current == 0.0) {
        params.m_text = FormatValue();
    }
}

int LNumericUpDown::OnTextValidating(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    auto* params = notification ? const_cast<LTextValidationParams*>(
                                      dynamic_cast<const LTextValidationParams*>(notification->GetPayload().Get()))
                                : nullptr;
    if (params == nullptr)
        return 1;
    const RCPtr<LNumericUpDown> self(this);
    SendControlNotification(NID_TEXTBOX_VALIDATING, notification->GetPayload());
    if (!params->m_accepted)
        return 1;
    StoreValidatedValue(ReadValidatedText(*params), *params);
    return 1;
}

int LNumericUpDown::OnTextValidated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (notification)
        SendControlNotification(NID_TEXTBOX_VALIDATED, notification->GetPayload());
    return 1;
}

// ---------------------------------------------------------------- stepping and keys

int LNumericUpDown::OnButtonAutoRepeat(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    StepBy(distributor);
    return 1;
}

// A button whose auto-repeat is off (the control editor's cells turn it off) sends no repeat
// signal at all: its click is the one step. An auto-repeat button stepped at its press already.
int LNumericUpDown::OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    const auto* button = dynamic_cast<const LButton*>(distributor.Get());
    if (button && !button->m_autoRepeat)
        StepBy(distributor);
    return 1;
}

void LNumericUpDown::StepBy(const RCPtr<LNotificationDistributor>& distributor)
{
    const LNotificationDistributor* source = distributor.Get();
    double step = 0.0;
    if (m_buttonUp && source == static_cast<LNotificationDistributor*>(m_buttonUp.Get()))
        step = increment;
    else if (m_buttonDown && source == static_cast<LNotificationDistributor*>(m_buttonDown.Get()))
        step = -increment;
    else
        return;
    const RCPtr<LNumericUpDown> self(this);
    SetNormalizedValue(ValueToNormalized(GetCurrentValue() + step));
}

HRESULT LNumericUpDown::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const uint32_t code = key->m_key.code;
    const RCPtr<LButton>& button = code == KeyCode::KeyDownCode(VirtualKeys::kUp) ? m_buttonUp : code == KeyCode::KeyDownCode(VirtualKeys::kDown) ? m_buttonDown : RCPtr<LButton>();
    if (!button)
        return LPanel::OnKeyDown(key);
    SendDirectNotification(RCPtr<LNotificationReceiver>(button.Get()), NID_SIMULATE_CLICK, ConstRCPtr<LRefCountedObject>());
    return S_OK;
}

HRESULT LNumericUpDown::OnTabKey(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    LControl* parent = GetParent();
    if (!parent)
        return LPanel::OnTabKey(key);
    key->m_visited.Add(RCPtr<LControl>(this));
    return parent->OnTabKey(key);
}

// ---------------------------------------------------------------- creation

HRESULT LNumericUpDown::ApplyCreateParams()
{
    const HRESULT result = LPanel::ApplyCreateParams();
    if (const ConstRCPtr<LControlDescriptor>& descriptor = GetDescriptor())
        if (descriptor->GetCreateParams())
            ApplyCreateParams(descriptor->GetCreateParams(), *this);
    return result;
}

HRESULT LNumericUpDown::ApplyCreateParams(const ConstRCPtr<LCreateParamTable>& table, LNumericUpDown& control)
{
    if (!table)
        return S_FALSE;
    Text value;
    if (FindParam(*table, u"DECIMAL_PLACES", value))
        control.SetDecimalPlaces(value.ToInt());
    if (FindParam(*table, u"INCREMENT", value))
        control.increment = value.ToDouble();
    if (FindParam(*table, u"RANGE_MIN", value))
        control.SetRange(value.ToDouble(), control.GetRangeMaximum(), control.GetRangeScale());
    if (FindParam(*table, u"RANGE_MAX", value))
        control.SetRange(control.GetRangeMinimum(), value.ToDouble(), control.GetRangeScale());
    if (FindParam(*table, u"RANGE_TYPE", value) && value.ToInt() < 2)
        control.SetRange(control.GetRangeMinimum(), control.GetRangeMaximum(), value.ToInt());
    return S_OK;
}

HRESULT LNumericUpDown::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    BindChildren();
    UpdateCharacterFilter();
    CreateHandler();
    RegisterChildNotifications();
    return result;
}

void LNumericUpDown::BindChildren()
{
    m_textBox = RCPtr<LTextBox>(dynamic_cast<LTextBox*>(GetChildControl(Text(u"textBox")).Get()));
    m_buttonUp = RCPtr<LButton>(dynamic_cast<LButton*>(GetChildControl(Text(u"buttonUp")).Get()));
    m_buttonDown = RCPtr<LButton>(dynamic_cast<LButton*>(GetChildControl(Text(u"buttonDown")).Get()));
    for (LButton* button : {m_buttonUp.Get(), m_buttonDown.Get()})
        if (button != nullptr)
            button->m_autoRepeat = true;
}

// A missing child is simply not listened to.
void LNumericUpDown::RegisterChildNotifications()
{
    if (m_textBox) {
        const RCPtr<LNotificationDistributor> box(m_textBox.Get());
        m_handler->RegisterNotification(&LNumericUpDown::OnTextValidating, box, NID_TEXTBOX_VALIDATING, 0);
        m_handler->RegisterNotification(&LNumericUpDown::OnTextValidated, box, NID_TEXTBOX_VALIDATED, 0);
    }
    for (LButton* button : {m_buttonUp.Get(), m_buttonDown.Get()}) {
        if (button == nullptr)
            continue;
        m_handler->RegisterNotification(&LNumericUpDown::OnButtonAutoRepeat, RCPtr<LNotificationDistributor>(button),
                                        NID_BUTTON_AUTOREPEAT, 0);
        m_handler->RegisterNotification(&LNumericUpDown::OnButtonClick, RCPtr<LNotificationDistributor>(button),
                                        NID_LEFT_CLICK, 0);
    }
}

void LNumericUpDown::PostInitialize()
{
    LPanel::PostInitialize();
    SetNotFocusable(false);
    for (LButton* button : {m_buttonUp.Get(), m_buttonDown.Get()})
        if (button != nullptr)
            button->SetNotFocusable(true);
}

} // namespace KX
