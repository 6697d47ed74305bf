// The dialog finished from the keyboard: a key its focused control left (a text box passes Return
// on once its text is accepted, a list passes Escape on once it is closed) presses the dialog's
// default or cancel button, so that what a click on it does, checks and vetoes included, is what
// the key does.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"

namespace KX {

HRESULT LDialog::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const uint32_t code = key->GetKeyCode().code;
    if (code == KeyCode::KeyDownCode(VirtualKeys::kReturn) && PressButton(GetDefaultButton()))
        return S_OK;
    if (code == KeyCode::KeyDownCode(VirtualKeys::kEscape)) {
        // A dialog without a cancel button closes as its close box closes it.
        if (!PressButton(GetCancelButton()))
            EndDialog(DialogResults::kCancel);
        return S_OK;
    }
    return LScrollView::OnKeyDown(key);
}

RCPtr<LControl> LDialog::GetDefaultButton() const
{
    return FirstChildNamed({u"buttonOK", u"buttonYes", u"buttonClose"});
}

RCPtr<LControl> LDialog::GetCancelButton() const
{
    return FirstChildNamed({u"buttonCancel", u"buttonNo", u"buttonClose"});
}

RCPtr<LControl> LDialog::FirstChildNamed(std::initializer_list<const char16_t*> names) const
{
    for (const char16_t* name : names)
        if (const RCPtr<LControl>& child = GetChildControl(Text(name)))
            return child;
    return RCPtr<LControl>();
}

bool LDialog::PressButton(const RCPtr<LControl>& control)
{
    const RCPtr<LButton> button(dynamic_cast<LButton*>(control.Get()));
    if (!button || !button->IsDisplayed(true) || !button->IsEnabled(true))
        return false;
    button->SimulateClick();
    return true;
}

} // namespace KX
