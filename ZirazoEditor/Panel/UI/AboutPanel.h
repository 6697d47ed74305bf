#pragma once
// KX::LAboutPanel ("ZirazoEditor.GlobalSettings.About"): the "about" page of the global settings
// panel. It shows the program's version and copyright from its version information and opens
// the maker's home page from its support button.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

// The maker's home page that the about page's support button opens.
inline constexpr char16_t kAboutPanelSupportAddress[] = u"https://varn.example/";

class LAboutPanel : public LViewWithHandler<LAboutPanel, LControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.GlobalSettings.About";

    LAboutPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Binds the labels and the support button, fills the version and copyright texts and gives
    // the button the hand cursor.
    HRESULT Initialize() override;

    // Opens the home page with the desktop's opener; a failed open shows nothing (0).
    int OnSupportButtonClicked(const RCPtr<LNotificationDistributor>& distributor,
                               const RCPtr<LNotification>& notification);

    const RCPtr<LLabel>& GetVersionLabel() const noexcept { return m_versionLabel; }
    const RCPtr<LLabel>& GetCopyrightLabel() const noexcept { return m_copywriteLabel; }
    const RCPtr<LButton>& GetSupportButton() const noexcept { return m_supportButton; }

protected:
    ~LAboutPanel() override;

private:
    RCPtr<LLabel> m_aboutLabel;
    RCPtr<LLabel> m_copywriteLabel;
    RCPtr<LLabel> m_versionLabel;
    RCPtr<LLabel> m_productLogoLabel;
    RCPtr<LButton> m_supportButton;
};

// The program's version and copyright lines put on two labels: the copyright only once the
// version was set. S_OK, or E_FAIL when the version information has no version text (the labels
// keep theirs).
HRESULT ShowProgramVersionTexts(LControl& versionLabel, LControl& copyrightLabel);

} // namespace KX
