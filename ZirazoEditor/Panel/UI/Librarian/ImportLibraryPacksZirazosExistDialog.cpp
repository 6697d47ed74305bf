/*
 * Turns a click on one of the dialog's five buttons into a choice number. Initialize fills the
 * button array in the order of kChoiceButtons, and OnChoiceButton searches the same array for the
 * sender, so a button's position is its choice. The number stays in m_choice for the dialog's
 * owner to read through GetChoice.
 */
#include "Panel/UI/Librarian/ImportLibraryPacksZirazosExistDialog.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"

#include <iterator>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LImportLibraryPacksZirazosExistDialog::Initialize";
constexpr char kSource[] = "ImportLibraryPacksZirazosExistDialog";
// In the order of the choices.
constexpr const char16_t* kChoiceButtons[] = {u"buttonAutoRename", u"buttonOverwriteAll", u"buttonAskAll",
                                              u"buttonOverwriteNone", u"buttonCancel"};

} // namespace

HRESULT LImportLibraryPacksZirazosExistDialog::Initialize()
{
    if (const HRESULT base = LDialog::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_label = RequireChild<LLabel>(*this, u"label", {kInitialize, kSource, 38});
    m_separator = RequireChild<LLabel>(*this, u"seperatorLabel", {kInitialize, kSource, 39});
    m_list = RequireChild<LListBox>(*this, u"listBox", {kInitialize, kSource, 40});
    for (size_t i = 0; i < std::size(kChoiceButtons); ++i) {
        m_buttons[i] = RequireChild<LButton>(*this, kChoiceButtons[i], {kInitialize, kSource, 41 + int32_t(i)});
        m_handler->RegisterNotification(&LImportLibraryPacksZirazosExistDialog::OnChoiceButton,
                                        RCPtr<LNotificationDistributor>(m_buttons[i].Get()), NID_LEFT_CLICK, 0);
    }
    return S_OK;
}

int32_t LImportLibraryPacksZirazosExistDialog::SetZirazoNames(const std::vector<WideString>& names)
{
    // E_FAIL until Initialize has bound the list box.
    return m_list ? m_list->SetItems(names) : E_FAIL;
}

int LImportLibraryPacksZirazosExistDialog::OnChoiceButton(const RCPtr<LNotificationDistributor>& distributor,
                                                          const RCPtr<LNotification>&)
{
    for (int32_t i = 0; i < int32_t(std::size(kChoiceButtons)); ++i)
        if (distributor.Get() == static_cast<LNotificationDistributor*>(m_buttons[i].Get())) {
            // Stored before the dialog is ended, so the choice is in place once the owner goes on.
            // Positions 0 to 3 all end with kNone: the dialog result tells only cancel from the
            // rest, and GetChoice tells the four apart.
            m_choice = i;
            EndDialog(i == kCancelImport ? DialogResults::kCancel : DialogResults::kNone);
            return 1;
        }
    return 0;
}

} // namespace KX
