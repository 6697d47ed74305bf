#pragma once
// Fixtures for the dialog tests: the application with the dialog class registered, a field that
// refuses to give up the focus while its input is invalid, and a dialog descriptor with the eight
// standard buttons, that field and a text box "nameBox".

#include "ButtonTestSupport.h"
#include "TextBoxTestSupport.h"

#include "KXFramework/Controls/Dialog.h"

#include <string>
#include <vector>

namespace KX::Testing {

inline constexpr char16_t kTestFieldClassName[] = u"Test.ValidatingField";

// A focusable control whose input is valid or not as the test says; an invalid one keeps the focus.
class ValidatingField : public LControl {
public:
    ValidatingField(LControl* parent, const Text& name) : LControl(parent, name) {}
    bool CanLoseFocus() override { return valid; }
    bool valid = true;
};

class DialogApp : public ClockedApp {
public:
    DialogApp()
    {
        GetControlFactory()->RegisterControlClass(WideString(kDialogClassName), &LControl::Create<LDialog>);
        GetControlFactory()->RegisterControlClass(WideString(kTestFieldClassName), &LControl::Create<ValidatingField>);
        GetControlFactory()->RegisterControlClass(WideString(LTextBox::kSkinClassName), &LControl::Create<LTextBox>);
    }
};

inline const std::vector<const char16_t*>& StandardButtonNames()
{
    static const std::vector<const char16_t*> names = {u"buttonOK",    u"buttonClose",  u"buttonCancel", u"buttonAbort",
                                                       u"buttonRetry", u"buttonIgnore", u"buttonYes",    u"buttonNo"};
    return names;
}

// A 400 x 300 dialog with a field and a text box at the top and the eight buttons in a row below.
inline ControlSpec DialogSpec()
{
    ControlSpec spec = Spec(kDialogClassName, u"dialog", {0, 0, 400, 300});
    spec.children.push_back(MakeDescriptor(Spec(kTestFieldClassName, u"field", {10, 10, 200, 24}, 1)));
    RCPtr<LControlDescriptor> box = MakeDescriptor(Spec(LTextBox::kSkinClassName, u"nameBox", {10, 40, 200, 24}, 1));
    box->GetSkinDescriptor()->SetLookList(TextBoxLooks());
    spec.children.push_back(box);
    int32_t tab = 2;
    double x = 10;
    for (const char16_t* name : StandardButtonNames()) {
        spec.children.push_back(MakeDescriptor(Spec(kButtonClassName, name, {x, 260, 40, 24}, tab++, LButton::kLookCount)));
        x += 46;
    }
    return spec;
}

// Counts the dialog's closing and closed notifications, and vetoes the closing while told to.
class ClosingListener : public LNotificationClient {
public:
    explicit ClosingListener(const RCPtr<LDialog>& dialog)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(dialog.Get()), NID_DIALOG_CLOSING, 0);
        RegisterNotification(RCPtr<LNotificationDistributor>(dialog.Get()), NID_DIALOG_CLOSED, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const WideString name(notification->GetName().GetConstBuffer());
        if (name == WideString(NID_DIALOG_CLOSED)) {
            ++closed;
            return;
        }
        ++closing;
        if (const auto* args = dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get())) {
            sawCancelZero = sawCancelZero && args->cancel == 0;
            if (veto)
                args->cancel = 1;
        }
    }
    bool veto = false;
    bool sawCancelZero = true;
    int closing = 0;
    int closed = 0;

protected:
    ~ClosingListener() override = default;
};

// The release of a left click on a button.
inline RCPtr<LMouseButtonParam> LeftClickRelease()
{
    return LMouseButtonParam::Create(MouseButtons::kLeft, {4, 4}, 0, 0, 0, 0);
}

} // namespace KX::Testing
