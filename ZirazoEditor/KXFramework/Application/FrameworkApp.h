#pragma once
// KX::LFrameworkApp: the process-wide framework application. It holds the control factory, the
// root windows in creation order and the application's default font.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LControlFactory;
class LRootWindow;

class LFrameworkApp : public LRefCountedObject {
public:
    // The application of the process; null while there is none.
    static LFrameworkApp* GetFrameworkApp() noexcept;

    const RCPtr<LControlFactory>& GetControlFactory() const noexcept { return m_controlFactory; }
    void SetControlFactory(const RCPtr<LControlFactory>& factory);

    uint32_t GetRootWindowCount() const noexcept { return m_rootWindows.GetCount(); }
    const RCPtr<LRootWindow>& GetRootWindowAt(uint32_t index) const { return (*m_rootWindows.GetAt(index)); }
    void AddRootWindow(const RCPtr<LRootWindow>& rootWindow);
    // The most recently added root window whose OS window is active; empty when none is.
    RCPtr<LRootWindow> GetActiveRootWindow() const;

    double GetUIScale() const noexcept { return m_uiScale; }
    // The system's default font: family, size in points and style code; E_FAIL when the system
    // refuses.
    virtual HRESULT GetDefaultFont(StringT<char16_t, char>& family, float& size, int32_t& style) const;

protected:
    // The new application becomes the process's application until it is destroyed.
    LFrameworkApp();
    ~LFrameworkApp() override;

    double m_uiScale{1.0};

private:
    RCPtr<LControlFactory> m_controlFactory;
    RCPtrArray<LRootWindow> m_rootWindows;
};

} // namespace KX
