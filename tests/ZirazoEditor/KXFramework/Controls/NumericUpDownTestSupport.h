#pragma once
// Fixtures for the number field's tests: the application with the text box and both class names
// of the number field registered, a field made as the skins make it (a text box "textBox" with a
// text look, the buttons "buttonUp" and "buttonDown"), and a recorder of its value changes.

#include "BasicControlsTestSupport.h"
#include "ButtonTestSupport.h"

#include "KXFramework/Controls/NumericUpDown.h"

#include <vector>

namespace KX::Testing {

class NumberFieldApp : public ClockedApp {
public:
    NumberFieldApp()
    {
        const RCPtr<LControlFactory>& factory = GetControlFactory();
        factory->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
        factory->RegisterControlClass(WideString(kNumericUpDownClassName), &LControl::Create<LNumericUpDown>);
        factory->RegisterControlClass(WideString(kEditorNumUpDownClassName), &LControl::Create<LNumericUpDown>);
    }
};

// A 120 x 24 field: the box on the left, the two buttons stacked on the right (with plain looks,
// or none for a test that gives them its own).
inline RCPtr<LControlDescriptor> NumberFieldDescriptor(const char16_t* className = kNumericUpDownClassName,
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> params = {}, double x = 0, double y = 0,
    bool buttonLooks = true, const char16_t* name = u"number")
{
    const int32_t buttonLookCount = buttonLooks ? int32_t(LButton::kLookCount) : 0;
    RCPtr<LControlDescriptor> field = Described(className, name, FixedLayout(x, y, 120, 24), TextLooks(0xFF25282E, 0));
    RCPtrArray<LControlDescriptor> children;
    children.Add(Described(LTextBox::kSkinClassName, u"textBox", FixedLayout(0, 0, 100, 24),
                           TextLooks(0xFF131417, 0xFFDCE0E6, int32_t(LTextBox::kNamedLookCount))));
    children.Add(Described(kButtonClassName, u"buttonUp", FixedLayout(100, 0, 20, 12), TextLooks(0xFF3C414A, 0, buttonLookCount)));
    children.Add(Described(kButtonClassName, u"buttonDown", FixedLayout(100, 12, 20, 12), TextLooks(0xFF30343B, 0, buttonLookCount)));
    field->GetSkinDescriptor()->SetSubControls(children);
    if (params.size() > 0) {
        CreateParamEntries entries;
        for (const auto& [id, value] : params)
            entries[WideString(id)] = {WideString(value), WideString(u"string")};
        field->SetCreateParams(LCreateParamTable::Create(entries));
    }
    return field;
}

// Every NID_VALUE_CHANGE of the field with the value it carried.
class ValueRecorder : public LNotificationClient {
public:
    explicit ValueRecorder(const RCPtr<LControl>& source)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(source.Get()), NID_VALUE_CHANGE, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        if (const auto* param = dynamic_cast<const LValueParam*>(notification->GetPayload().Get()))
            values.push_back(param->m_rangeValue);
    }
    std::vector<double> values;

protected:
    ~ValueRecorder() override = default;
};

} // namespace KX::Testing
