// The root window's life: construction, the root control, the OS window's services, the end of a
// modal loop, closing, and the release of everything that refers back to the window.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/Renderer/Renderer.h"

#include <atomic>

namespace KX {

namespace {

constexpr char kKeyQueueName[] = "KX::RCPtrQueue<class KX::LKeyParam,256,class KX::Mutex>";
constexpr WideChar kGlobalHotKeyPrefix[] = u"GHK";

std::atomic<LRootWindow::DialogCloser>& DialogCloserSlot()
{
    static std::atomic<LRootWindow::DialogCloser> closer{nullptr};
    return closer;
}

// Position 0 and the whole client size of the window, on one axis (a top-level control's client
// frame is the window's client area).
void FillWindowOnAxis(PositionPlacement& position, SizePlacement& size)
{
    position.anchor = 0.0f;
    position.reference = kPositionClient;
    position.referenceName = PositionPlacement().referenceName;
    position.relOffset = 0.0f;
    position.absOffset = 0.0;
    size.reference = kSizeClient;
    size.referenceName = SizePlacement().referenceName;
    size.relOffset = 1.0f;
    size.absOffset = 0.0;
}

} // namespace

void LRootWindow::SetDialogCloser(DialogCloser closer) noexcept
{
    DialogCloserSlot().store(closer);
}

LRootWindow::LRootWindow(const RCPtr<LRenderer>& renderer, IWindowOSServices* services)
    : m_renderer(renderer), m_services(services), m_keyQueue(&m_keyLock, kKeyQueueName)
{
    m_hotKeys = RCPtr<LGlobalHotKeyManager>(new LGlobalHotKeyManager(RCPtr<LNotificationReceiver>(m_postingReceiver.Get())));
    // The window's queue delivers to the window's own clients; that link is a reference of the
    // window to itself, so it counts as internal.
    if (AttachDistributor(RCPtr<LNotificationDistributor>(this)) == S_OK) {
        IncrementInternalReferences();
        m_linkedToItself = true;
    }
}

LRootWindow::~LRootWindow() = default;

// ---------------------------------------------------------------- the root control

HRESULT LRootWindow::CreateRootControl(const Text& descriptorName)
{
    RCPtr<LControl> control;
    if (!descriptorName.IsEmpty()) {
        const IControlApplication* app = GetControlApplication();
        if (app && app->GetControlFactory())
            control = app->GetControlFactory()->CreateControlByName(descriptorName, RCPtr<LRootWindow>(this), RCPtr<LAppSkin>());
    }
    return SetRootControl(control);
}

HRESULT LRootWindow::SetRootControl(const RCPtr<LControl>& control)
{
    // Hold the new control across the closing of the old one (it may be its only holder).
    const RCPtr<LControl> incoming = control;
    m_focusControl = nullptr;
    m_lastFocusControl = nullptr;
    m_hoverControl = nullptr;
    m_captureControl = nullptr;
    m_dropTarget = nullptr;
    if (m_rootControl)
        DropRootControl();
    if (incoming)
        TakeRootControl(incoming);
    return S_OK;
}

void LRootWindow::DropRootControl()
{
    m_pendingLayouts.RemoveAll();
    if (m_holdsRootControlReference) {
        m_holdsRootControlReference = false;
        DecrementInternalReferences();
    }
    const RCPtr<LControl> old = m_rootControl;
    m_rootControl = nullptr;
    old->Close();
    m_hotKeys->GetHotKeyMap().RemoveAll();
}

void LRootWindow::TakeRootControl(const RCPtr<LControl>& control)
{
    m_rootControl = control;
    if (const ConstRCPtr<LStringTable>& table = control->GetStringTable())
        m_hotKeys->GetHotKeyMap().AddFromStringTable(table, kGlobalHotKeyPrefix);
    if (!control->GetRootWindow())
        LControl::SetRootWindow(control, RCPtr<LRootWindow>(this));
    else
        LControl::RegisterPendingIdleSteps(*control); // made for this window before it held the tree
    PositionPlacement xPosition, yPosition;
    SizePlacement xSize, ySize;
    FillWindowOnAxis(xPosition, xSize);
    FillWindowOnAxis(yPosition, ySize);
    if (control->GetLayout())
        control->SetPlacements(xPosition, xSize, yPosition, ySize);
    if (!m_focusControl && m_services) {
        if (m_services->HasFocus())
            control->SetFocus(true);
        else
            m_services->SetFocus();
    }
    // The control's link back to this window is an internal reference of the window.
    if (control->GetRootWindow().Get() == this) {
        IncrementInternalReferences();
        m_holdsRootControlReference = true;
    }
    const RectT<int32_t> window = GetWindowRect();
    Invalidate({0, 0, window.width, window.height});
}

// ---------------------------------------------------------------- the OS window

bool LRootWindow::IsActive() const
{
    return m_services && m_services->IsActive();
}

RCPtr<LRootWindow> LRootWindow::GetParentRootWindow() const
{
    const IControlApplication* app = GetControlApplication();
    if (!m_services || !app)
        return RCPtr<LRootWindow>();
    const NativeWindowHandle parent = m_services->GetParentHandle();
    if (!parent)
        return RCPtr<LRootWindow>();
    for (uint32_t index = app->GetRootWindowCount(); index-- > 0;) {
        const RCPtr<LRootWindow>& window = app->GetRootWindowAt(index);
        if (window && window->m_services && window->m_services->GetNativeHandle() == parent)
            return window;
    }
    return RCPtr<LRootWindow>();
}

IRootWindowGeometry* LRootWindow::GetOSGeometry() noexcept
{
    return m_services ? &m_geometry : nullptr;
}

HRESULT LRootWindow::OSGeometry::GetClientRect(RectT<int32_t>& client)
{
    if (!m_window.m_services)
        return E_FAIL;
    client = m_window.GetWindowRect();
    return S_OK;
}

PointT<int32_t> LRootWindow::OSGeometry::ClientToScreen(PointT<int32_t> point) const
{
    return m_window.ClientToScreen(point);
}

// ---------------------------------------------------------------- modal loop and closing

HRESULT LRootWindow::EndModalLoop(int32_t result)
{
    if (!m_services)
        return E_FAIL;
    RequestModalEnd(result);
    return S_OK;
}

void LRootWindow::RequestModalEnd(int32_t result)
{
    m_modalResult = result;
    m_modalEndRequested = 1;
}

void LRootWindow::OnCloseRequest()
{
    const DialogCloser closer = DialogCloserSlot().load();
    if (m_rootControl && closer) {
        const RCPtr<LControl> root = m_rootControl;
        if (closer(*root, kCloseButtonResult))
            return;
    }
    if (m_services)
        RequestModalEnd(0);
}

// ---------------------------------------------------------------- release

HRESULT LRootWindow::ReleaseInternalReferences()
{
    const RCPtr<LRootWindow> self(this);
    UnregisterAllClients();
    m_services = nullptr;
    SetRootControl(RCPtr<LControl>());
    m_pendingLayouts.RemoveAll();
    m_toolTipControl = nullptr;
    m_dropFiles = nullptr;
    DiscardQueued();
    if (m_linkedToItself) {
        m_linkedToItself = false;
        DecrementInternalReferences();
        SetDistributor(RCPtr<LNotificationDistributor>());
    }
    CutPostingReceiver();
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 2 ? S_OK : E_FAIL;
}

} // namespace KX
