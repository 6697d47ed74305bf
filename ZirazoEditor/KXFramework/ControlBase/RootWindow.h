#pragma once
// KX::LRootWindow: a top-level OS window and the root control shown in it.
//
// The control tree asks its window for a few things only: the client rectangle, a dirty
// rectangle to repaint, a control to lay out again later, the mouse, and the control under a
// point. A root window without an OS window answers them from its own members, so a tree can be
// laid out, invalidated and hit-tested without a display.

#include "KXFramework/ControlBase/RectList.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LControl;

class LRootWindow : public LRefCountedObject {
public:
    // Application UI scale x window scale x extra factor x (DPI x + DPI y) / 192.
    virtual double GetScaleFactor() const;
    // True while the OS window is the active window.
    virtual bool IsActive() const { return false; }

    // ---------------------------------------------------------------- what the tree asks
    // The screen position of the client origin and the client size.
    virtual RectT<int32_t> GetWindowRect() const { return m_windowRect; }
    // Moves and sizes the client area; the root control is invalidated whole when it changed.
    virtual HRESULT SetWindowRect(const RectT<int32_t>& rect);
    // A client point on the screen.
    virtual PointT<int32_t> ClientToScreen(PointT<int32_t> point) const;
    virtual void SetTitle(const StringT<char16_t, char>& title);
    const StringT<char16_t, char>& GetTitle() const noexcept { return m_title; }
    // The mouse in client coordinates; (0, 0) without an OS window.
    virtual PointT<int32_t> GetMousePosition() const { return {0, 0}; }
    // Adds a client rectangle, cut to the client area, to the dirty region; an empty cut adds nothing.
    virtual void Invalidate(const RectT<int32_t>& rect);
    // Copies the dirty region into region and empties it.
    void TakeDirtyRegion(RectList& region);
    // E_INVALIDARG for none; the count of pending layouts, the control appended unless it is the last.
    HRESULT QueueLayout(LControl* control);
    const RCPtrArray<LControl>& GetPendingLayouts() const noexcept { return m_pendingLayouts; }
    // Lays out the pending controls in their order and empties the list; how many there were.
    uint32_t RunPendingLayouts();
    // The deepest control under a client point, with the point in that control's coordinates.
    virtual RCPtr<LControl> ControlAtPoint(PointT<int32_t> point, PointT<int32_t>& local, bool setHover);

    const RCPtr<LControl>& GetRootControl() const noexcept { return m_rootControl; }
    void SetRootControl(const RCPtr<LControl>& control) { m_rootControl = control; }

    HRESULT ReleaseInternalReferences() override;

protected:
    LRootWindow() = default;
    ~LRootWindow() override;

    double m_windowScale{1.0};
    double m_extraScale{1.0};
    int32_t m_dpiX{96};
    int32_t m_dpiY{96};
    RectT<int32_t> m_windowRect{0, 0, 1024, 768};

private:
    RCPtr<LControl> m_rootControl;
    StringT<char16_t, char> m_title;
    RectList m_dirtyRegion;
    // Painting may read the region from another thread than the one that invalidates.
    Mutex m_dirtyLock;
    RCPtrArray<LControl> m_pendingLayouts;
};

} // namespace KX
