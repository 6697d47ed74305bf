#pragma once
// KX::LImportLibraryPacksZirazosExistDialog ("ZirazoEditor.ImportLibraryPackZirazosExistDialog",
// descriptor "dialogImportLibraryPackZirazosExist"): the presets of an imported pack that the
// library already holds, and one question for all of them. It records the answer only: choice 0
// auto rename, 1 overwrite all, 2 ask for each, 3 overwrite none (each ends the dialog with 0),
// 4 cancel (ends it with 2, and is the choice until a button is pressed).

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "Panel/UI/ViewWithHandler.h"

#include <vector>

namespace KX {

inline constexpr WideChar kImportLibraryPacksZirazosExistDialogName[] = u"dialogImportLibraryPackZirazosExist";

class LImportLibraryPacksZirazosExistDialog : public LViewWithHandler<LImportLibraryPacksZirazosExistDialog, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.ImportLibraryPackZirazosExistDialog";
    enum Choice : int32_t { kAutoRename = 0, kOverwriteAll = 1, kAskForEach = 2, kOverwriteNone = 3, kCancelImport = 4 };

    LImportLibraryPacksZirazosExistDialog(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // The list box's SetItems result.
    int32_t SetZirazoNames(const std::vector<WideString>& names);
    int32_t GetChoice() const noexcept { return m_choice; }
    const RCPtr<LListBox>& GetListBox() const noexcept { return m_list; }

    int OnChoiceButton(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

protected:
    ~LImportLibraryPacksZirazosExistDialog() override = default;

private:
    RCPtr<LLabel> m_label;
    RCPtr<LLabel> m_separator;
    RCPtr<LListBox> m_list;
    RCPtr<LButton> m_buttons[5];
    int32_t m_choice = kCancelImport;
};

} // namespace KX
