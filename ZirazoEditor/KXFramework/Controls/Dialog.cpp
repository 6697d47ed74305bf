#include "KXFramework/Controls/Dialog.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"

namespace KX {

namespace {

struct StandardButton {
    const char16_t* name;
    int32_t result;
};

// In the order the results are looked up.
constexpr StandardButton kStandardButtons[] = {
    {u"buttonOK", DialogResults::kOk},        {u"buttonClose", DialogResults::kOk},
    {u"buttonCancel", DialogResults::kCancel}, {u"buttonAbort", DialogResults::kAbort},
    {u"buttonRetry", DialogResults::kRetry},   {u"buttonIgnore", DialogResults::kIgnore},
    {u"buttonYes", DialogResults::kYes},       {u"buttonNo", DialogResults::kNo},
};

// OK and Close first take the focus, so that a control being edited checks its input; the dialog
// ends only when it gave the focus up.
bool TakesFocusFirst(const LControl::Text& name)
{
    return name == LControl::Text(u"buttonOK") || name == LControl::Text(u"buttonClose");
}

// The root window's close box on a dialog's window.
bool CloseDialogWindow(LControl& rootControl, int32_t result)
{
    auto* dialog = dynamic_cast<LDialog*>(&rootControl);
    if (dialog == nullptr)
        return false;
    const RCPtr<LDialog> keepAlive(dialog);
    dialog->EndDialog(result);
    return true;
}

} // namespace

LDialog::LDialog(LControl* parent, const Text& name) : LClientWithHandler(parent, name)
{
    LRootWindow::SetDialogCloser(&CloseDialogWindow);
}

LDialog::~LDialog() = default;

HRESULT LDialog::Initialize()
{
    const HRESULT result = LScrollView::Initialize();
    CreateHandler();
    WireStandardButtons();
    return result;
}

// Wired from the last name of the table to the first; a button that refuses the registration
// is left unwired.
void LDialog::WireStandardButtons()
{
    for (size_t index = std::size(kStandardButtons); index-- > 0;) {
        const RCPtr<LControl>& button = GetChildControl(Text(kStandardButtons[index].name));
        if (button)
            m_handler->RegisterNotification(&LDialog::OnStandardButtonClick, RCPtr<LNotificationDistributor>(button.Get()),
                                            NID_LEFT_CLICK, 0);
    }
}

int32_t LDialog::GetButtonResult(const Text& buttonName)
{
    for (const StandardButton& button : kStandardButtons)
        if (buttonName == Text(button.name))
            return button.result;
    return DialogResults::kNone;
}

int LDialog::OnStandardButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    const RCPtr<LControl> button(dynamic_cast<LControl*>(distributor.Get()));
    if (!button)
        return 1;
    const int32_t result = GetButtonResult(button->GetName());
    if (result == DialogResults::kNone)
        return 1;
    const RCPtr<LDialog> self(this);
    if (TakesFocusFirst(button->GetName()) && Failed(button->SetFocus(true)))
        return 1;
    EndDialog(result);
    return 1;
}

RCPtr<LCancelArgs> LDialog::SendClosing()
{
    const RCPtr<LCancelArgs> args(new LCancelArgs());
    SendControlNotification(NID_DIALOG_CLOSING, ConstRCPtr<LRefCountedObject>(args));
    return args;
}

bool LDialog::EndDialog(int32_t result)
{
    const RCPtr<LDialog> self(this);
    m_result = result;
    if (SendClosing()->cancel != 0)
        return false;
    // Without a window there is no loop to end; the listeners still learn of the end.
    if (const RCPtr<LRootWindow> window = GetRootWindowRef())
        window->EndModalLoop(m_result);
    SendControlNotification(NID_DIALOG_CLOSED, ConstRCPtr<LRefCountedObject>());
    OnDialogClosed();
    return true;
}

void LDialog::OnDialogClosed() {}

} // namespace KX
