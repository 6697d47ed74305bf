#include "KXFramework/Application/SkinSelection.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <algorithm>

namespace KX {

namespace {

// The skin class names of the two editors' dialogs; these names are the only ones bound to the
// control editor's and the application descriptor editor's classes.
constexpr char16_t kControlEditorClassName[] = u"Framework.Skinning.ControlEditorDialog";
constexpr char16_t kAppEditorClassName[] = u"Framework.Skinning.DialogAppSkinEditor";

// A negative index would select no skin at all; it means the first one.
int32_t FirstSkinWhenNegative(int32_t index)
{
    return std::max(index, 0);
}

// Re-skins one window in place; the active one gets its focus back afterwards.
void ReskinWindow(LControlFactory& factory, LRootWindow& window)
{
    const WaitCursor wait{WideString(kLoadingSkinMessage)};
    const bool wasActive = window.IsAttached() && window.IsActive();
    if (wasActive)
        window.OnKillFocus();
    // A root control the new skin does not describe keeps its looks; the window is redrawn anyway.
    factory.ApplySkinToControl(window.GetRootControl());
    const RectT<int32_t> client = window.GetWindowRect();
    window.Invalidate({0, 0, client.width, client.height});
    if (wasActive)
        window.RestoreFocus();
}

} // namespace

bool KeepsLooksOnSkinSwitch(const LControl& rootControl)
{
    const ConstRCPtr<LControlDescriptor>& descriptor = rootControl.GetDescriptor();
    if (!descriptor)
        return false;
    const WideString& className = descriptor->GetClassName();
    return className == WideString(kControlEditorClassName) || className == WideString(kAppEditorClassName);
}

int32_t LFrameworkApp::GetCurrentSkinIndex()
{
    const int32_t factoryIndex = GetControlFactory() ? GetControlFactory()->GetCurrentSkin() : 0;
    const IIniFileManager::Handle userSettings = GetSettingsFiles(kUserSettingsFileKind);
    const RCPtr<LIniFileManager> settings = userSettings ? GetSettingsManager() : RCPtr<LIniFileManager>();
    if (!settings)
        return FirstSkinWhenNegative(factoryIndex);
    int32_t stored = FirstSkinWhenNegative(factoryIndex);
    settings->GetInt(userSettings, WideString(kCurrentSkinIndexKey), stored, stored);
    return FirstSkinWhenNegative(stored);
}

HRESULT LFrameworkApp::SetSkin(int32_t index)
{
    WideString face;
    float size = 0.0f;
    int32_t style = 0;
    KX_CHECK_RESULT(GetDefaultFont(face, size, style), "KX::LFrameworkApp::SetSkin",
        "ZirazoEditor/KXFramework/Application/SkinSelection");
    index = FirstSkinWhenNegative(index);
    const RCPtr<LControlFactory> factory = GetControlFactory();
    if (factory) {
        factory->SetCurrentSkin(index);
        // Without a skin font (or a skin at that index) the system's default font stays.
        factory->GetSkinFont(face, size, style);
    }
    m_defaultFont = LFont::GetFont(face, size, style);
    for (uint32_t position = 0; factory && position < GetRootWindowCount(); ++position) {
        const RCPtr<LRootWindow> window = GetRootWindowAt(position);
        if (window && window->GetRootControl() && !KeepsLooksOnSkinSwitch(*window->GetRootControl()))
            ReskinWindow(*factory, *window);
    }
    if (const IIniFileManager::Handle userSettings = GetSettingsFiles(kUserSettingsFileKind))
        if (const RCPtr<LIniFileManager> settings = GetSettingsManager())
            settings->SetInt(userSettings, WideString(kCurrentSkinIndexKey), index);
    return S_OK;
}

} // namespace KX
