/*
 * Fills the about dialog's two labels and wires its support button to a web address. Missing
 * labels and a missing button are treated differently: the first only shows in the returned
 * result, the second throws. The button found in Initialize is kept in a member, which the click
 * handler compares with the sender.
 */
#include "Panel/UI/ZirazoEditorCommon/AboutDlg.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/System/ShellOpen.h"
#include "Panel/UI/AboutPanel.h"
#include "Panel/UI/AppString.h"

using namespace KX;

// A macro rather than a constant, because the messages below join it to neighbouring string
// literals at compile time.
#define ABOUT_DLG_SOURCE "ZirazoEditor/Panel/UI/ZirazoEditorCommon/AboutDlg"

LAboutDlg::~LAboutDlg() = default;

HRESULT LAboutDlg::Initialize()
{
    HRESULT result = LDialog::Initialize();
    if (Failed(result))
        return result;
    const RCPtr<LControl>& product = GetChildControl(Text(u"labelProduct"));
    const RCPtr<LControl>& copyright = GetChildControl(Text(u"labelCopyright"));
    // The shipped dialog has both labels; without them there is nothing to fill.
    result = product && copyright ? ShowProgramVersionTexts(*product, *copyright) : E_FAIL;
    CreateHandler();
    m_buttonSupport = RCPtr<LButton>(dynamic_cast<LButton*>(GetChildControl(Text(u"buttonSupport")).Get()));
    if (!m_buttonSupport)
        ThrowRuntimeErrorString("Runtime Error : Null Pointer : LSupportPanel couldn't find buttonSupport : "
                                "LAboutDlg::Initialize : " ABOUT_DLG_SOURCE " : Line 137");
    // A missing handler is turned into E_FAIL so that it takes the same throwing path as a failed
    // registration.
    const HRESULT registered = m_handler ? Listen(RCPtr<LControl>(m_buttonSupport.Get()), NID_LEFT_CLICK,
                                                  &LAboutDlg::OnSupportButtonClicked)
                                         : E_FAIL;
    if (Failed(registered))
        ThrowFailedResult("Failed Result : " + FormatFailedResult(registered) + " : LAboutDlg::Initialize : "
                          ABOUT_DLG_SOURCE " : Line 138");
    m_buttonSupport->SetCursor(GetNamedCursor(WideString(u"UI_CURSOR_HAND")));
    return result;
}

int LAboutDlg::OnSupportButtonClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    if (distributor.Get() == static_cast<LNotificationDistributor*>(m_buttonSupport.Get()))
        ShellOpen(GetAppString(WideString(URL_SUPPORT)));
    return 1;
}
