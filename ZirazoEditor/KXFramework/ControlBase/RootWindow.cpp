#include "KXFramework/ControlBase/RootWindow.h"

#include "KXFramework/Application/FrameworkApp.h"

namespace KX {

double LRootWindow::GetScaleFactor() const
{
    const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const double appScale = app ? app->GetUIScale() : 1.0;
    return appScale * m_windowScale * m_extraScale * (m_dpiX + m_dpiY) / 192.0;
}

} // namespace KX
