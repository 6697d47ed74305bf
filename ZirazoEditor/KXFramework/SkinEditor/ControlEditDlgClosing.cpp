// Closing a control editor: only the last open editor asks whether to write the skin files,
// listing itself and every editor that closed before it with edits that were not written. The
// names of those editors are kept for the whole run, until the skin files have been written.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Platform/Windows/MessageBox.h"

namespace KX {

namespace {

struct PendingEdits {
    bool pending = false;
    LControlEditDlg::Strings editors;
};

PendingEdits& Pending()
{
    static PendingEdits edits;
    return edits;
}

constexpr char16_t kNoAppEditorMessage[] =
    u"The skin files could not be written: the application descriptor editor is not open.";

} // namespace

bool LControlEditDlg::HasUnsavedEdits() const
{
    return m_editedDescriptor && (!m_savedDescriptor || !m_editedDescriptor->IsEqual(*m_savedDescriptor));
}

bool LControlEditDlg::HasPendingEdits()
{
    return Pending().pending;
}

const LControlEditDlg::Strings& LControlEditDlg::GetPendingEditors()
{
    return Pending().editors;
}

int LControlEditDlg::OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    auto* args = notification ? dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get()) : nullptr;
    if (args == nullptr)
        return 1;
    const RCPtr<LControlEditDlg> self(this);
    const bool unsaved = HasUnsavedEdits();
    PendingEdits& pending = Pending();
    if (GetEditorCount() != 1) {
        args->cancel = 0;
    } else if (unsaved || pending.pending) {
        WideString message(kSaveChangesIntro);
        if (unsaved)
            message += WideString(u"\n") + WideString(GetName());
        for (uint32_t index = 0; index < pending.editors.GetCount(); ++index)
            message += WideString(u"\n") + *pending.editors.GetAt(index);
        message += WideString(kSaveChangesQuestion);
        LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
        const int32_t answer = app != nullptr ? app->ShowMessageBox(message, WideString(kSaveChangesCaption),
                                                    Platform::MessageBoxType::kYesNoCancel)
                                              : DialogResults::kNo;
        if (answer == DialogResults::kCancel) {
            args->cancel = 1;
        } else if (answer == DialogResults::kYes) {
            // A failed write keeps the editor open with its edits.
            const bool editorOpen = bool(LAppEditDlg::GetOpenEditor());
            if (Failed(WriteSkinFiles())) {
                args->cancel = 1;
                // The application editor shows its own failures; without it nothing would say why.
                if (!editorOpen && app != nullptr)
                    app->ShowMessageBox(WideString(kNoAppEditorMessage), WideString(kSaveChangesCaption),
                        Platform::MessageBoxType::kOk | Platform::MessageBoxType::kIconError);
            } else {
                args->cancel = 0;
            }
        } else if (answer == DialogResults::kNo) {
            args->cancel = 0;
        }
    }
    if (args->cancel == 0 && unsaved) {
        pending.pending = true;
        pending.editors.Add(WideString(GetName()));
    }
    return 1;
}

int LControlEditDlg::OnAppEditsExported(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    TakeSnapshot();
    Pending().pending = false;
    Pending().editors.RemoveAll();
    return 1;
}

} // namespace KX
