#pragma once
// KX::LDialog ("Framework.Dialog"): the root control of a dialog window. It is shown modally, ends
// with a result code, and asks its listeners first: a NID_DIALOG_CLOSING listener that sets the
// cancel field of the KX::LCancelArgs payload keeps the dialog open. Its standard buttons, found by
// name among its direct children, end it with the usual message-box results; the close box of its
// window ends it with 2.
//
// The end is not immediate: EndDialog asks the root window to end the modal loop, which it does at
// its next idle step, so two ends before that step leave the second result.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Platform/Windows/MessageBox.h"

#include <cstdint>
#include <initializer_list>

namespace KX {

inline constexpr WideChar NID_DIALOG_CLOSING[] = u"NID_DIALOG_CLOSING";
inline constexpr WideChar NID_DIALOG_CLOSED[] = u"NID_DIALOG_CLOSED";
inline constexpr WideChar kDialogClassName[] = u"Framework.Dialog";

// The payload of NID_DIALOG_CLOSING. A listener sets cancel to a non-zero value to keep the
// dialog open; it is mutable because listeners receive the payload as a constant object.
class LCancelArgs : public LRefCountedObject {
public:
    mutable int32_t cancel = 0;

protected:
    ~LCancelArgs() override = default;
};

// The results of the dialog's ends: a dialog ends with the answers a message box gives.
namespace DialogResults = Platform::MessageBoxResult;

// Like the scroll view it is, the dialog answers from the making of its map on.
class LDialog : public LViewWithHandler<LDialog, LScrollView, HandlerDispatch::FromCreateHandler> {
public:
    // Installs the root window's dialog closer, so the close box of a dialog's window ends it.
    LDialog(LControl* parent, const Text& name);

    // ------------------------------------------------------------ control operations
    // The scroll view's Initialize (its result is returned, even a failure), then the standard
    // buttons among the direct children are wired.
    [[nodiscard]] HRESULT Initialize() override;
    // A key that the focused control of the dialog left: Return presses the default button and
    // Escape the cancel one, as a desktop user expects of every dialog; other keys go on.
    HRESULT OnKeyDown(const RCPtr<LKeyParam>& key) override;

    // ------------------------------------------------------------ the dialog's own operations
    // Places the window inside its owner's and runs its modal loop: the result given to the
    // EndDialog that ended it. E_FAIL when the dialog is not the root control of a window.
    virtual int32_t ShowModal();
    // Called at the end of a successful EndDialog; empty here.
    virtual void OnDialogClosed();

    // Stores the result and asks the closing listeners; when none vetoes, the window's modal loop
    // is told to end with it, NID_DIALOG_CLOSED is sent and OnDialogClosed called. False when vetoed.
    bool EndDialog(int32_t result);
    // Sends NID_DIALOG_CLOSING with a new payload and returns it as the listeners left it.
    RCPtr<LCancelArgs> SendClosing();
    // The result given to the last EndDialog (vetoed or not); 0 before any.
    int32_t GetResult() const noexcept { return m_result; }

    // The button Return presses: the first of "buttonOK", "buttonYes" and "buttonClose" among the
    // direct children. A dialog whose confirming button has another name names it.
    virtual RCPtr<LControl> GetDefaultButton() const;
    // The button Escape presses: "buttonCancel", else "buttonNo", else "buttonClose".
    virtual RCPtr<LControl> GetCancelButton() const;

    // The result of a standard button's name; 0 for any other name.
    static int32_t GetButtonResult(const Text& buttonName);
    // The dialog window's rectangle moved inside the owner's: its near edges no further out than
    // the owner's, then its far edges no further out, so a larger dialog aligns with the owner's
    // right and bottom edges.
    static RectT<int32_t> PlaceInsideOwner(RectT<int32_t> dialog, const RectT<int32_t>& owner);
    // The dialog window running modally over the owner; empty when none is.
    static RCPtr<LRootWindow> GetModalChild(const LRootWindow& owner);

protected:
    ~LDialog() override;

private:
    int OnStandardButtonClick(const RCPtr<LNotificationDistributor>& distributor,
                              const RCPtr<LNotification>& notification);
    void WireStandardButtons();
    RCPtr<LControl> FirstChildNamed(std::initializer_list<const char16_t*> names) const;
    // Clicks the button as the mouse would; false when there is none or it is disabled.
    static bool PressButton(const RCPtr<LControl>& button);

    int32_t m_result = 0;
};

// A popup window of the named control descriptor of the active skin, owned by the application's
// main window, with a caption and, with withSystemMenu, a close box; its root control as a dialog.
// Empty when no window was made or its root control is no dialog (that window is closed again).
RCPtr<LDialog> CreateSkinDialog(const WideString& name, bool withSystemMenu);

} // namespace KX
