#pragma once
// KX::LRootWindow: one OS window and the tree of controls shown in it.
//
// The root window owns the tree's root control and the state no single control can hold: the
// dirty region and the paint pass, the control under the mouse, the one holding the capture, the
// focus control and the one that had it last, the tool-tip owner, the target and files of a file
// drag, the controls waiting for a new layout, a key queue, the window's global hot keys, the
// display scale and the deferred end of a modal loop. It turns the OS window's input calls into
// calls of the controls' UITarget operations and reaches the OS only through IWindowOSServices.
//
// A root window without services (detached) keeps working with defaults: the window rectangle is
// its own member, the mouse is at (0, 0) with no button down, input calls do nothing, and the
// tree can still be laid out, invalidated, painted and hit-tested without a display.
//
// Notifications posted to the root window wait in its own queue until the idle step delivers them
// to the clients registered with it, and then sends them NID_IDLE.
//
// Everything but the dirty region is used on the UI thread only; the dirty region has its lock.

#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Regions/PixelRect.h"
#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/ControlBase/Windowing/RootWindowGeometry.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationQueue.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/RCPtrQueue.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LControl;
class LMouseButtonParam;
class LRenderer;

// The file names of a file drag, shared between the OS window and the root window.
using LDropFileList = LWrapper<WideStringArray>;

// Kinds of OnMouseButton.
namespace MouseButtonKinds {
inline constexpr int32_t kDown = 0;
inline constexpr int32_t kUp = 1;
inline constexpr int32_t kDoubleClick = 2;
} // namespace MouseButtonKinds

class LRootWindow : public LNotificationDistributor, public LNotificationQueue {
public:
    using Text = StringT<char16_t, char>;

    // The result a dialog ends with when the close button of its window is pressed.
    static constexpr int32_t kCloseButtonResult = 2;

    // Ends a root control that is a dialog with the result (asking its closing listeners);
    // false when the control is no dialog. The dialog class installs it.
    using DialogCloser = bool (*)(LControl& rootControl, int32_t result);
    static void SetDialogCloser(DialogCloser closer) noexcept;

    // A window drawn by the renderer and hosted through the services; both may be absent (a
    // detached window). The services are not counted: the OS window outlives its root window's
    // use of them and clears them through ReleaseInternalReferences.
    explicit LRootWindow(const RCPtr<LRenderer>& renderer = RCPtr<LRenderer>(), IWindowOSServices* services = nullptr);

    // ---------------------------------------------------------------- the tree
    // Creates the control of that descriptor name through the factory with this window, then
    // SetRootControl with it (none for an empty name or a failed creation). Result 0.
    HRESULT CreateRootControl(const Text& descriptorName);
    // Clears focus, hover, capture and drop target, closes the old root control and takes the new
    // one: its "GHK" hot keys, this window, placements that fill the window, the focus. Result 0.
    HRESULT SetRootControl(const RCPtr<LControl>& control);
    const RCPtr<LControl>& GetRootControl() const noexcept { return m_rootControl; }

    // ---------------------------------------------------------------- the OS window
    IWindowOSServices* GetOSServices() const noexcept { return m_services; }
    bool IsAttached() const noexcept { return m_services != nullptr; }
    const RCPtr<LRenderer>& GetRenderer() const noexcept { return m_renderer; }
    // True while the OS window is the active window; false when detached.
    virtual bool IsActive() const;
    // The application's root window whose OS window is this one's parent; empty when none.
    RCPtr<LRootWindow> GetParentRootWindow() const;
    // The client rectangle and screen conversion of the OS window; null when detached.
    IRootWindowGeometry* GetOSGeometry() noexcept;

    // ---------------------------------------------------------------- geometry and scale
    // The screen position of the client origin and the client size, re-read from the OS window
    // when attached.
    virtual RectT<int32_t> GetWindowRect() const;
    // Moves and sizes the client area; the root control is invalidated whole when it changed.
    // S_FALSE when the rectangle is the current one.
    virtual HRESULT SetWindowRect(const RectT<int32_t>& rect);
    // A client point on the screen and back.
    virtual PointT<int32_t> ClientToScreen(PointT<int32_t> point) const;
    PointT<int32_t> ScreenToClient(PointT<int32_t> point) const;
    // Keeps the title and gives it to the OS window.
    virtual void SetTitle(const Text& title);
    const Text& GetTitle() const noexcept { return m_title; }
    // Application UI scale x window scale x extra scale (when on) x (DPI x + DPI y) / 192; the
    // DPI is asked of the OS window once and cached.
    virtual double GetScaleFactor() const;
    // Caches the new DPI and rescales the tree from the old factor to the new one.
    void OnDpiChanged(int32_t dpiX, int32_t dpiY);
    void SetWindowScale(double scale);
    // The extra scale is used only while it is on.
    void SetExtraScale(double scale, bool on);
    // Stores the window rectangle and tells the application; the monitor is not used.
    void OnWindowMoved(const RectT<int32_t>& windowRect, const RectT<int32_t>& monitorRect);
    RectT<int32_t> GetPreviousWindowRect() const noexcept { return m_previousWindowRect; }
    // The root control follows the new client size.
    void OnSizeChanged(int32_t width, int32_t height);
    // Limits a requested client size to what the root control allows (each side at least 1);
    // true when it changed.
    bool OnSizing(int32_t& width, int32_t& height);

    // ---------------------------------------------------------------- dirty region and paint
    // Adds a client rectangle, cut to the client area, to the dirty region and asks the OS window
    // to paint it; an empty cut adds nothing.
    virtual void Invalidate(const RectT<int32_t>& rect);
    void InvalidateAll();
    // The next TakeDirtyRegion first invalidates the whole client area.
    void SetFullRedraw() noexcept { m_fullRedraw = true; }
    bool IsFullRedrawSet() const noexcept { return m_fullRedraw; }
    // Copies the dirty region into region and empties it.
    void TakeDirtyRegion(RectList& region);
    // Draws the tree for the region; inside another paint of the renderer it draws nothing and
    // invalidates the whole window instead. S_FALSE when there was nothing to draw.
    HRESULT Paint(const RectList& region);
    // Draws the control's subtree, then the controls that do not clip to their parents, by the
    // zOrder of their layouts (equal zOrder keeps the order they were met in).
    void PaintTree(LControl& control, const RectList& region, bool unclippedPass);

    // ---------------------------------------------------------------- mouse
    // The deepest control under a client point, with the point in that control's coordinates;
    // with setHover it becomes the hover control.
    virtual RCPtr<LControl> ControlAtPoint(PointT<int32_t> point, PointT<int32_t>& local, bool setHover);
    // Kind: MouseButtonKinds; button 1 left, 2 middle, 4 right. Only while active.
    void OnMouseButton(int32_t kind, int32_t button, int32_t modifiers, PointT<int32_t> point, int32_t source = 0);
    void OnMouseMove(PointT<int32_t> point, int32_t modifiers, int32_t source = 0);
    // Direction: WheelDirections. A wheel the control under the mouse leaves goes to the focus control.
    void OnMouseWheel(PointT<int32_t> point, int32_t modifiers, int32_t direction);
    // The OS took the mouse capture away: the capture control's OnCaptureLost.
    void OnCaptureChanged();
    // E_INVALIDARG for none; the current capture control (even the same one) loses the capture first.
    HRESULT SetCaptureControl(const RCPtr<LControl>& control);
    // Clears the capture control, whichever control asks. Result 0.
    HRESULT ReleaseCaptureControl(const RCPtr<LControl>& control);
    const RCPtr<LControl>& GetCaptureControl() const noexcept { return m_captureControl; }
    // Moves the hover (and the tool tip) to the control; while a control holds the capture no other
    // control can take the hover.
    void SetHoverControl(const RCPtr<LControl>& control);
    const RCPtr<LControl>& GetHoverControl() const noexcept { return m_hoverControl; }
    // The control whose tool tip shows for the control: itself, or up the parents while its text is
    // empty and it uses its parent's tool tip.
    RCPtr<LControl> GetToolTipControl(const RCPtr<LControl>& control) const;
    const RCPtr<LControl>& GetToolTipOwner() const noexcept { return m_toolTipControl; }
    // 0 detached; the OS window's buttons while it is active, else the application's.
    uint32_t GetMouseButtons() const;
    // (0, 0) detached; the OS window's mouse while it is active, else the application's screen
    // mouse in client coordinates.
    virtual PointT<int32_t> GetMousePosition() const;
    // From the application's key state: 1 Ctrl, 8 Shift, 0x40 Alt.
    int32_t GetModifierKeys() const;
    // Shows an OS cursor (null: the "UI_CURSOR_ARROW" cursor); the previous cursor, null detached.
    void* SetCursor(void* cursor);
    // The cursor of a "UI_CURSOR_" name from the application's lookup.
    void* SetCursorByName(const WideString& name);
    // The caret of a text control: shown only for the focus control, hidden for any.
    void ShowCaret(bool visible, const RCPtr<LControl>& control, PointT<int32_t> position);
    // Whether the double-click bit of the button (1, 2, 4) is set.
    bool IsDoubleClickPending(int32_t button) const noexcept { return (m_doubleClickBits & button) != 0; }

    // ---------------------------------------------------------------- keys and focus
    // The key goes to the focus control's OnKey; nothing without one.
    void DispatchKey(const RCPtr<LKeyParam>& key);
    // Queues a key for the idle step; the number of queued keys.
    uint32_t QueueKey(const RCPtr<LKeyParam>& key);
    uint32_t GetQueuedKeyCount() const { return m_keyQueue.GetCount(); }
    // Stores the focus control, nothing else (the control moves the focus itself).
    void SetFocusReference(const RCPtr<LControl>& control);
    // The focus control becomes the last focus control and the focus reference is cleared.
    void ClearFocusReference();
    const RCPtr<LControl>& GetFocusControl() const noexcept { return m_focusControl; }
    // Whether the focus control draws its focus frame: from a Tab that moved the focus on, until
    // the next mouse press. A player who points and clicks sees where he clicked; one who walks
    // the window with Tab sees where the keys go.
    bool ShowsFocusFrame() const noexcept { return m_showsFocusFrame; }
    void ShowFocusFrame(bool shown);
    const RCPtr<LControl>& GetLastFocusControl() const noexcept { return m_lastFocusControl; }
    // The OS window took the focus: back to the last focus control, else to the root control.
    void RestoreFocus();
    // The OS window lost the focus: no hover, and the tree gives the focus up.
    void OnKillFocus();
    // A TAB out of the tree: wraps inside the only window, else the focus moves to the next
    // (Shift: previous) root window of the application. 1 when nothing moved.
    HRESULT TabOut(const RCPtr<LKeyParam>& key);
    // The window's own global hot keys ("GHK" entries of the root control's string table).
    const RCPtr<LGlobalHotKeyManager>& GetGlobalHotKeyManager() const noexcept { return m_hotKeys; }

    // ---------------------------------------------------------------- layouts and the idle step
    // E_INVALIDARG for none; the count of pending layouts, the control appended unless it is the last.
    HRESULT QueueLayout(LControl* control);
    const RCPtrArray<LControl>& GetPendingLayouts() const noexcept { return m_pendingLayouts; }
    // Up to count times: the first pending control is removed and laid out; how many were.
    uint32_t ProcessLayoutQueue(uint32_t count);
    // Lays out every pending control, those queued meanwhile too; how many there were.
    uint32_t RunPendingLayouts();
    // The idle step: queued keys, pending layouts, the window's notification queue (then NID_IDLE
    // with sendIdle), a requested end of the modal loop. True when a layout ran or notifications
    // are still queued.
    bool ProcessKeyQueue(bool sendIdle);

    // ---------------------------------------------------------------- modal loop and closing
    // E_FAIL detached; else the OS window ends its modal loop with the result at the next idle step.
    HRESULT EndModalLoop(int32_t result);
    bool IsModalEndRequested() const noexcept { return m_modalEndRequested != 0; }
    int32_t GetModalResult() const noexcept { return m_modalResult; }
    // The close button: a dialog ends with kCloseButtonResult, any other window ends its modal
    // loop with 0.
    void OnCloseRequest();

    // ---------------------------------------------------------------- file drops
    void SetDropFiles(const RCPtr<LDropFileList>& files);
    const RCPtr<LDropFileList>& GetDropFiles() const noexcept { return m_dropFiles; }
    // The control under the point becomes the drop target and is asked once whether it takes the
    // files; whether the current target accepts.
    bool DragOver(PointT<int32_t> point);
    void DragLeave();
    // The drop target's DropFiles; 1 without a drop target.
    HRESULT Drop();
    const RCPtr<LControl>& GetDropTarget() const noexcept { return m_dropTarget; }

    // Drops the clients, the services, the root control, the pending layouts and the links to
    // itself; E_FAIL unless only the caller's reference is left.
    HRESULT ReleaseInternalReferences() override;

protected:
    ~LRootWindow() override;

    double m_windowScale{1.0};
    double m_extraScale{1.0};
    bool m_extraScaleOn{false};
    // The monitor DPI; 0 until it is asked (a detached window then uses 96).
    mutable int32_t m_dpiX{0};
    mutable int32_t m_dpiY{0};
    mutable RectT<int32_t> m_windowRect{0, 0, 1024, 768};

private:
    class OSGeometry : public IRootWindowGeometry {
    public:
        explicit OSGeometry(LRootWindow& window) : m_window(window) {}
        HRESULT GetClientRect(RectT<int32_t>& client) override;
        PointT<int32_t> ClientToScreen(PointT<int32_t> point) const override;

    private:
        LRootWindow& m_window;
    };

    void RefreshWindowRect() const;
    void RequestModalEnd(int32_t result);
    void HideToolTip();
    void DropRootControl();
    void TakeRootControl(const RCPtr<LControl>& control);
    void PaintGathered(RCPtrArray<LControl>& gathered, const RectList& region);
    RCPtr<LControl> MouseTarget(PointT<int32_t> point, PointT<int32_t>& local);
    void SendButton(LControl& target, int32_t button, bool down, const RCPtr<LMouseButtonParam>& param);
    void TabToNextWindow(bool backwards);
    void LeaveHoverControl();

    RCPtr<LRenderer> m_renderer;
    IWindowOSServices* m_services{nullptr};
    OSGeometry m_geometry{*this};
    RCPtr<LControl> m_rootControl;
    Text m_title;
    RectList m_dirtyRegion;
    // Painting may take the region on another thread than the one that invalidates.
    Mutex m_dirtyLock;
    bool m_fullRedraw{false};
    RCPtr<LGlobalHotKeyManager> m_hotKeys;
    RCPtr<LControl> m_focusControl;
    bool m_showsFocusFrame = false;
    RCPtr<LControl> m_lastFocusControl;
    RCPtr<LControl> m_hoverControl;
    RCPtr<LControl> m_dropTarget;
    RCPtr<LControl> m_toolTipControl;
    RCPtr<LControl> m_captureControl;
    int32_t m_modalEndRequested{0};
    int32_t m_modalResult{0};
    Mutex m_keyLock;
    RCPtrQueue<LKeyParam, 256, Mutex> m_keyQueue;
    RCPtr<LDropFileList> m_dropFiles;
    bool m_dropAccepted{false};
    RectT<int32_t> m_previousWindowRect;
    RCPtrArray<LControl> m_pendingLayouts;
    // One bit per button (1, 2, 4): the last press of it was a double-click.
    int32_t m_doubleClickBits{0};
    bool m_holdsRootControlReference{false};
    bool m_linkedToItself{false};
};

} // namespace KX
