#pragma once
// KX::OSWindow: the one kind of OS window of the framework. Every root window is hosted by one:
// the main window and every dialog or secondary window. It turns the window messages of its SDL
// window (KX::Platform::WindowMessage) into the root window's input calls, paints through the root
// window and the renderer, runs the modal loop of dialogs, keeps the mouse capture that lets the
// root window see the mouse leave, takes dropped files, saves the main window's placement and
// offers the root window its services (KX::IWindowOSServices).
//
// OS windows are owned by the window registry (KX::OSWindowRegistry), which routes the messages
// and deletes a window once, after it was destroyed and no handler of it is running any more.
// Everything here runs on the UI thread.

#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "KXFramework/Renderer/RenderContextInfo.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KX::Platform {
class HandOverListener;
}

namespace KX {

class OSWindow : public IWindowOSServices {
public:
    using Text = StringT<char16_t, char>;
    // Receives the 44 bytes of the main window's placement when it is destroyed.
    using PlacementSaver = std::function<void(const std::vector<uint8_t>& placement)>;

    struct CreateParams {
        Text title;
        WindowStyle style;
        // The outer window rectangle on the screen: x, y, width, height.
        RectT<int32_t> rect;
        OSWindow* parent = nullptr;
        // For the OpenGL renderer (type 0) the window is made for OpenGL.
        bool openGL = false;
    };

    // The timer period that keeps idle processing going; the message loop's tick stands for it.
    static constexpr uint32_t kTimerPeriodMs = 33;
    static constexpr int32_t kModalQuitResult = -1;

    // A new window, owned by the registry; CreateEx makes its SDL window.
    static OSWindow* New();

    // Makes the SDL window (hidden); false when it cannot be made.
    bool CreateEx(const CreateParams& params);
    // Creates the renderer of the type for the window, then AttachRenderer.
    HRESULT InitRenderer(int32_t rendererType);
    // Takes the renderer, makes the window's render context and its root window, and adds the
    // root window to the application's list.
    HRESULT AttachRenderer(const RCPtr<LRenderer>& renderer);
    // Saves the main window's placement, destroys the SDL window and leaves the application's
    // list; the registry deletes the object afterwards.
    void DestroyWindow();
    void SetVisible(bool visible) { Show(visible ? ShowCommands::kShow : ShowCommands::kHide); }

    // --- IWindowOSServices ---
    HRESULT SetWindowText(const Text& text) override;
    HRESULT InvalidateAll() override;
    HRESULT InvalidateRect(const RectT<int32_t>& rect) override;
    HRESULT GetClientRect(RectT<int32_t>& client) override;
    PointT<int32_t> ScreenToClient(PointT<int32_t> point) override;
    PointT<int32_t> ClientToScreen(PointT<int32_t> point) override;
    HRESULT SetClientRect(const RectT<int32_t>& rect) override;
    bool Show(int32_t showCommand) override;
    HRESULT RedrawNow() override;
    HRESULT BringToTop() override;
    HRESULT SetTopMost(bool topMost) override;
    HRESULT EndModal(int32_t result) override;
    int32_t RunModal() override;
    bool IsModal() override { return m_modal; }
    bool IsActive() override;
    bool HasFocus() override;
    HRESULT SetFocus() override;
    void* SetCursor(void* cursor) override;
    PointT<int32_t> GetMousePosition() override;
    uint32_t GetMouseButtons() override;
    NativeWindowHandle GetNativeHandle() override { return m_native; }
    NativeWindowHandle GetParentHandle() override { return m_parent ? m_parent->m_native : nullptr; }
    HRESULT GetDpi(int32_t& x, int32_t& y) override;

    // --- the rest of the window ---
    const RCPtr<LRootWindow>& GetRootWindow() const noexcept { return m_rootWindow; }
    const RCPtr<LRenderer>& GetRenderer() const noexcept { return m_renderer; }
    const RCPtr<LRenderContextInfo>& GetRenderContext() const noexcept { return m_context; }
    OSWindow* GetParent() const noexcept { return m_parent; }
    uint32_t GetWindowId() const noexcept { return m_windowId; }
    bool IsDestroyed() const noexcept { return m_native == nullptr; }
    // The outer window rectangle on the screen.
    RectT<int32_t> GetWindowRect() const;
    // Windows that are disabled (the owner of a running dialog) take no input; disabling a window
    // ends the mouse capture it held, as a box opening over it does.
    void EnableWindow(bool enabled);
    bool IsWindowEnabled() const noexcept { return m_enabled; }
    void SetIcon(const std::vector<uint32_t>& argb, int32_t width, int32_t height);
    void SetPlacementSaver(PlacementSaver saver) { m_placementSaver = std::move(saver); }
    // The mouse capture is taken from the window (a box opens over it, the focus goes): the
    // capture is released and the root window ends what its capture control was doing.
    void CancelCapture();
    // Whether this window hosts the application's first root window.
    bool IsMainWindow() const;
    // The size limit of the root window on an outer window rectangle (x, y, width, height): the
    // client size it leaves is limited and the right and bottom edges follow.
    RectT<int32_t> LimitWindowRect(const RectT<int32_t>& windowRect);
    // Tells the window manager the smallest and largest client area the root window allows, so
    // that what it gives (a maximise, another program's resize) is a size the whole tree fills.
    void PublishSizeLimits();

    // The main window listens for the command lines that other editors hand over while it exists.
    void ListenForHandOver(std::unique_ptr<Platform::HandOverListener> listener);
    // Takes the hand-overs that have arrived: each command line goes to the application while the
    // window takes input, then the window comes to the front with its last dialog over it.
    int32_t ReceiveHandOver();
    // The text of one hand-over: the UTF-8 text up to its first NUL, within the received bytes.
    static Text HandOverText(const std::string& data);

    // One message of this window.
    void HandleMessage(const Platform::WindowMessage& message);
    // The paint cycle when parts of the window are invalid; whether it painted.
    bool PaintIfInvalid();
    bool HasInvalidArea() const { return !m_invalid.IsEmpty(); }
    // The message position, for tests of the input paths.
    PointT<int32_t> GetMessagePosition() const { return {m_mouseX, m_mouseY}; }
    int32_t GetWheelRemainder(int32_t axis) const { return m_wheelRemainder[axis & 1]; }
    // How many times the root window was asked to paint (for tests and benchmarks).
    uint64_t GetPaintCount() const noexcept { return m_paintCount; }

protected:
    OSWindow() = default;
    virtual ~OSWindow();
    friend class OSWindowRegistry;

private:
    // Input.
    void OnKey(const Platform::WindowMessage& message, bool down);
    void OnChar(const Platform::WindowMessage& message);
    void OnButtonPress(const Platform::WindowMessage& message, int32_t kind);
    void OnButtonRelease(const Platform::WindowMessage& message);
    void OnMouseMove(const Platform::WindowMessage& message);
    void OnMouseLeave();
    void OnWheel(const Platform::WindowMessage& message, int32_t axis);
    void OnSetFocus();
    void OnKillFocus();
    void OnSize(const Platform::WindowMessage& message);
    void OnMove();
    void OnClose();
    void OnExpose();
    void OnDisplayMoved();
    void ResizeClientForDpi(const RectT<int32_t>& client, double ratio);
    void OnDrop(const Platform::WindowMessage& message);
    void RefuseDrop(const Platform::WindowMessage& message);
    bool TakesInput(const Platform::WindowMessage& message) const;
    void TakeCapture();
    void ReleaseCapture();
    void EndCaptureOfButtonsReleasedElsewhere(uint32_t buttonsDown);
    bool IsInClient(int32_t x, int32_t y);
    void SavePlacement();
    void ResizeToLimits(int32_t width, int32_t height);
    void TrackNormalRect();
    RectT<int32_t> GetPlacementRect() const;

    void* m_native = nullptr;
    uint32_t m_windowId = 0;
    OSWindow* m_parent = nullptr;
    bool m_openGL = false;
    RCPtr<LRootWindow> m_rootWindow;
    RCPtr<LRenderer> m_renderer;
    RCPtr<LRenderContextInfo> m_context;
    int32_t m_mouseX = 0, m_mouseY = 0;
    uint32_t m_mouseButtons = 0;
    int32_t m_pressCount = 0;
    int32_t m_wheelRemainder[2] = {0, 0};
    bool m_hasCapture = false;
    bool m_modal = false;
    bool m_wasOffScreen = false;
    void* m_cursor = nullptr;

    // What the OS counts as invalid (the update region of the next paint), in client pixels.
    RectList m_invalid;
    bool m_enabled = true;
    bool m_active = false;
    bool m_continueModal = false;
    int32_t m_modalResult = 0;
    int32_t m_dpiX = 0, m_dpiY = 0;
    RectT<int32_t> m_normalRect;
    RectT<int32_t> m_publishedSizeLimits{};   // minimum width, height; maximum width, height
    PlacementSaver m_placementSaver;
    std::unique_ptr<Platform::HandOverListener> m_handOver;
    uint64_t m_paintCount = 0;
};

} // namespace KX
