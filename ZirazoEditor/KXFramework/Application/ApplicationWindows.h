#pragma once
// The application's windows: the main window with its stored placement, root windows made from a
// control descriptor, and root windows for an existing control (top-level, or a dialog run as a
// modal loop). Each is an OS window with its root window; all but the main window draw with the
// renderer of the reference root window (the active one, else the first).

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace KX {

// The option bits of LFrameworkApp::CreateRootWindow.
namespace RootWindowOptions {
inline constexpr uint32_t kTopLevel = 0x1;
inline constexpr uint32_t kSystemMenu = 0x2;
inline constexpr uint32_t kMinimizeBox = 0x4;
inline constexpr uint32_t kMaximizeBox = 0x8;
} // namespace RootWindowOptions

// The program's icon as straight ARGB pixels; empty when the program has none.
struct WindowIcon {
    std::vector<uint32_t> argb;
    int32_t width = 0;
    int32_t height = 0;
};

// What the application gives its main window.
struct MainWindowSetup {
    WideString title;
    ConstRCPtr<LControlDescriptor> descriptor;
    // The stored "WP" value, when there is one.
    std::optional<std::vector<uint8_t>> storedPlacement;
    OSWindow::PlacementSaver savePlacement;
    WindowIcon icon;
};

class ApplicationWindows {
public:
    // The main window: its style from the descriptor's layout, its placement restored, its own
    // renderer of the type; still hidden. E_FAIL when the window cannot be made; window is the new
    // main window.
    static HRESULT CreateMainWindow(LFrameworkApp& app, int32_t rendererType, const MainWindowSetup& setup, OSWindow*& window);
    // How the main window is first shown: maximised when the stored placement was, else normal.
    static int32_t GetMainWindowShowCommand(const std::optional<std::vector<uint8_t>>& stored);
    // Shows the main window with that command and paints it at once.
    static void ShowMainWindow(LFrameworkApp& app, OSWindow& window, int32_t showCommand);
    // Fits the window, frame and all, into the work area of the display that holds the most of it.
    static void FitInWorkArea(LFrameworkApp& app, OSWindow& window);
    // The same before it shows, with the frame the window manager announces; in the given area,
    // or when that is empty the work area nearest to the window.
    static void FitInWorkAreaBeforeShown(LFrameworkApp& app, OSWindow& window, const RectT<int32_t>& area);
    // Applies the stored placement (44 bytes) to the window and keeps it in the virtual screen, or,
    // without one, in the primary work area at the size it was made with.
    static void RestoreWindowPlacement(LFrameworkApp& app, OSWindow& window, const std::optional<std::vector<uint8_t>>& stored);

    // A root window for a new control made from the descriptor; empty on failure.
    static RCPtr<LRootWindow> CreateRootWindow(LFrameworkApp& app, const ConstRCPtr<LControlDescriptor>& descriptor,
                                               uint32_t options, const WindowIcon& icon = {});
    // A top-level root window for an existing control: the index of the new root window, or E_FAIL.
    static int32_t CreateRootWindowEx(LFrameworkApp& app, const RCPtr<LControl>& control, bool systemMenu, bool minimizeBox,
                                      bool maximizeBox, const WindowIcon& icon = {});
    // A dialog for an existing control, run as a modal loop: its result, or E_FAIL.
    static int32_t RunModalRootWindow(LFrameworkApp& app, const RCPtr<LControl>& control, bool systemMenu,
                                      const WindowIcon& icon = {});

    // The root window new windows attach to: the active one, else the first; empty when none.
    static RCPtr<LRootWindow> GetReferenceRootWindow(LFrameworkApp& app);
    // The OS window that hosts a root window, null when none does.
    static OSWindow* FindOSWindow(const RCPtr<LRootWindow>& window);

private:
    static OSWindow* NewWindowForControl(LFrameworkApp& app, const RCPtr<LControl>& control, bool topLevel, bool systemMenu,
                                         bool minimizeBox, bool maximizeBox, const WindowIcon& icon, int32_t& index);
    static void KeepOnScreen(LFrameworkApp& app, OSWindow& window);
};

} // namespace KX
