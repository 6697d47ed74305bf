#include "KXFramework/Application/FrameworkApp.h"

#include "KXFramework/ControlBase/ControlFactory.h"
#include "KXFramework/ControlBase/RootWindow.h"

namespace KX {

namespace {
LFrameworkApp*& CurrentApp() noexcept
{
    static LFrameworkApp* app = nullptr;
    return app;
}
} // namespace

LFrameworkApp* LFrameworkApp::GetFrameworkApp() noexcept
{
    return CurrentApp();
}

LFrameworkApp::LFrameworkApp()
{
    CurrentApp() = this;
}

LFrameworkApp::~LFrameworkApp()
{
    if (CurrentApp() == this)
        CurrentApp() = nullptr;
}

void LFrameworkApp::SetControlFactory(const RCPtr<LControlFactory>& factory)
{
    m_controlFactory = factory;
}

void LFrameworkApp::AddRootWindow(const RCPtr<LRootWindow>& rootWindow)
{
    m_rootWindows.Add(rootWindow);
}

RCPtr<LRootWindow> LFrameworkApp::GetActiveRootWindow() const
{
    for (uint32_t index = m_rootWindows.GetCount(); index-- > 0;)
        if ((*m_rootWindows.GetAt(index)) && (*m_rootWindows.GetAt(index))->IsActive())
            return (*m_rootWindows.GetAt(index));
    return RCPtr<LRootWindow>();
}

HRESULT LFrameworkApp::GetDefaultFont(WideString&, float&, int32_t&) const
{
    return E_FAIL;
}

} // namespace KX
