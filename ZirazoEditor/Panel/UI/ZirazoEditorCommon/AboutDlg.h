#pragma once
// LAboutDlg ("ZirazoEditor.DialogAbout", descriptor "dialogAbout"): a dialog with the program's
// version and copyright and a button that opens the maker's support site, whose address is the
// string-table text URL_SUPPORT.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"
#include "Panel/UI/ViewWithHandler.h"

// The string-table identifier of the support site's address.
inline constexpr char16_t URL_SUPPORT[] = u"URL_SUPPORT";

class LAboutDlg : public KX::LViewWithHandler<LAboutDlg, KX::LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.DialogAbout";

    LAboutDlg(KX::LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // The dialog's own steps, then the version and copyright texts on "labelProduct" and
    // "labelCopyright" (the result of that is the result), then the support button.
    KX::HRESULT Initialize() override;

    // Opens the URL_SUPPORT address when the support button sent the click; handled (1).
    int OnSupportButtonClicked(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                               const KX::RCPtr<KX::LNotification>& notification);

    const KX::RCPtr<KX::LButton>& GetSupportButton() const noexcept { return m_buttonSupport; }

protected:
    ~LAboutDlg() override;

private:
    KX::RCPtr<KX::LButton> m_buttonSupport;
};
