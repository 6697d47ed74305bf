/*
 * Fills the about page from the running program's version resource and wires its support button.
 * Initialize binds the children first, since both the text filling and the click registration need
 * them; ShowProgramVersionTexts is a free function that works on two labels given by its caller.
 */
#include "Panel/UI/AboutPanel.h"

#include "KXFramework/Application/Version.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/System/ShellOpen.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LAboutPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/AboutPanel";

} // namespace

HRESULT ShowProgramVersionTexts(LControl& versionLabel, LControl& copyrightLabel)
{
    const Version version;
    const WideString productVersion = version.GetStringFileInfo("ProductVersion");
    if (productVersion.IsEmpty())
        return E_FAIL;
    versionLabel.SetText(productVersion);
    copyrightLabel.SetText(version.GetStringFileInfo("LegalCopyright"));
    return S_OK;
}

LAboutPanel::~LAboutPanel() = default;

HRESULT LAboutPanel::Initialize()
{
    if (const HRESULT base = LControl::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_aboutLabel = RequireChild<LLabel>(*this, u"aboutLabel", {kInitializeName, kSourcePath, 39});
    m_copywriteLabel = RequireChild<LLabel>(*this, u"copywriteLabel", {kInitializeName, kSourcePath, 40});
    m_versionLabel = RequireChild<LLabel>(*this, u"versionLabel", {kInitializeName, kSourcePath, 41});
    m_productLogoLabel = RequireChild<LLabel>(*this, u"productLogoLabel", {kInitializeName, kSourcePath, 42});
    m_supportButton = RequireChild<LButton>(*this, u"supportButton", {kInitializeName, kSourcePath, 43});
    Listen(m_supportButton, NID_LEFT_CLICK, &LAboutPanel::OnSupportButtonClicked);
    // The result is not checked, so a program without a version text still gets its page, with the
    // labels left as they were.
    ShowProgramVersionTexts(*m_versionLabel, *m_copywriteLabel);
    m_supportButton->SetCursor(GetNamedCursor(WideString(u"UI_CURSOR_HAND")));
    return S_OK;
}

int LAboutPanel::OnSupportButtonClicked(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    ShellOpen(WideString(kAboutPanelSupportAddress));
    return 0;
}

} // namespace KX
