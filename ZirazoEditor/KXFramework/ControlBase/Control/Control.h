#pragma once
// KX::LControl: the base of every skinned control. A control is a node of a counted tree: it owns
// its children, holds a counted link to its parent (an internal reference of the parent, so the
// parent's last outside release can still detach the children and break the cycle), carries its
// own copy of its layout, and reports what happens to it as notifications of its own.

#include "KXFramework/ControlBase/Descriptors/ControlCreateFunction.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/HotKeyMap.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Control/MenuItemUpdater.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Windowing/UITarget.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/ArrayBuffer.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

class LMenuDescriptor;
class LPopupMenu;
struct MenuItemInfo;

class LControl : public LNotificationClient,
                 public LNotificationDistributor,
                 public LTaggableObject,
                 public UITarget,
                 public virtual LRefCountedObject {
public:
    using Text = StringT<char16_t, char>;

    // Range scales of value controls.
    static constexpr int32_t kLinearScale = 0;
    static constexpr int32_t kLogarithmicScale = 1;
    // Orders of the child list: insertion, paint, tab.
    static constexpr int32_t kInsertionOrder = 0;
    static constexpr int32_t kPaintOrder = 1;
    static constexpr int32_t kTabOrder = 2;

    // The children in insertion order, with paint and tab orders sorted lazily on the change count.
    class ChildControlList {
    public:
        explicit ChildControlList(LControl* owner) : m_owner(owner) {}
        ChildControlList(const ChildControlList&) = delete;
        ChildControlList& operator=(const ChildControlList&) = delete;
        virtual ~ChildControlList();

        // E_INVALIDARG for an empty child, E_FAIL when a child of that name exists.
        HRESULT Add(const RCPtr<LControl>& child);
        HRESULT Remove(const RCPtr<LControl>& child);
        HRESULT RemoveAll();
        // Raises a Runtime Error for a bad index or order.
        const RCPtr<LControl>& GetAt(uint32_t index, int32_t order = kInsertionOrder);
        const RCPtr<LControl>& GetAt(uint32_t index, int32_t order = kInsertionOrder) const;
        // The children array itself by layout order.
        void Sort();
        HRESULT RenameChild(const RCPtr<LControl>& child, const Text& name);
        // The position in an order, searched from the end; -1 when not a child.
        int32_t IndexOf(const LControl* child, int32_t order = kInsertionOrder) const;
        // Whether a child other than `except` has the name.
        bool NameIsTaken(const Text& name, const LControl* except) const;

        uint32_t GetCount() const noexcept { return m_children.GetCount(); }
        int32_t GetChangeCount() const noexcept { return m_changeCount; }
        void MarkChanged() noexcept { ++m_changeCount; }

    private:
        void SortIndexesWhenStale() const;
        uint32_t InsertionPositionFor(int32_t layoutOrder) const;
        HRESULT RemoveAt(uint32_t position);
        const RCPtr<LControl>& ChildAtPosition(uint32_t position) const;

        RCPtrArray<LControl> m_children;
        mutable ArrayBuffer<uint32_t> m_tabIndex;
        mutable ArrayBuffer<uint32_t> m_paintIndex;
        int32_t m_changeCount = 1;
        mutable int32_t m_sortedAt = 0;
        LControl* m_owner;
    };

    // The create function registered for control class T: CreateControlInstance<T>.
    template <class T>
    static RCPtr<LControl>& Create(RCPtr<LControl>& result, RCPtr<LControl>& parent,
        const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow);
    template <class T>
    friend RCPtr<LControl>& CreateControlInstance(RCPtr<LControl>& result, RCPtr<LControl>& parent,
        const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow);

    // ------------------------------------------------------------ virtual operations, slot order
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name) override;
    // True when the text changed.
    virtual bool SetText(const Text& text);
    // The value kept in [0, 1]; NID_VALUE_CHANGE when it changed.
    virtual double SetNormalizedValue(double value);
    virtual void OnValueChanged();
    // Scale 0 linear or 1 logarithmic (strictly positive bounds only); E_INVALIDARG otherwise.
    virtual HRESULT SetRange(double minimum, double maximum, int32_t scale);
    virtual RectT<double> GetActiveLookRect() const;
    virtual void UpdateRenderCache();
    virtual HRESULT ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset);
    virtual void UpdateRenderCacheDirty(LControl* child);
    virtual double GetMinimumSize(int32_t axis);
    virtual PointT<double> GetMinimumSize();
    virtual double GetMaximumSize(int32_t axis);
    virtual PointT<double> GetMaximumSize();
    // Returns the flag now set.
    virtual bool SetClip(bool clip);
    virtual HRESULT SetScrollOffset(PointT<double> offset);
    virtual HRESULT UpdateLayout();
    virtual const ConstRCPtr<LStringTable>& GetStringTable() const;
    virtual bool HasOwnStringTable() const;
    virtual ConstRCPtr<LStringTable> GetEffectiveStringTable() const;
    virtual bool CanPerformEdit(int32_t command);
    virtual int32_t PerformEdit(int32_t command);
    virtual HRESULT BeginDrag(int32_t mode, int32_t handles);
    virtual HRESULT BeginDragOperation();
    virtual HRESULT ApplyDragDelta();
    virtual HRESULT DragMove(PointT<double> move);
    virtual void OnDragMoved(PointT<double> move);
    virtual HRESULT EndDrag();
    virtual RCPtr<LControl> FindDropTarget(const RCPtr<LControl>& dragged, PointT<double> point);
    virtual bool CanAcceptDrop(const RCPtr<LControl>& dragged);
    virtual int32_t QueryDrop(const RCPtr<LControl>& dragged);
    virtual RectT<double> GetClientInsets() const;
    virtual RectT<double> GetClientSize() const;
    virtual void GetDragBounds(RectT<double>& bounds);
    virtual void OnDragEnter(const RCPtr<LControl>& dragged);
    virtual void OnDragOver(const RCPtr<LControl>& dragged);
    virtual void OnDragLeave(const RCPtr<LControl>& dragged);
    virtual HRESULT OnDrop(const RCPtr<LControl>& dragged);
    // Gives the focus to the control or, when it passes the focus on, to its first (first) or last
    // focusable descendant in tab order. 0 done or nothing to change; E_FAIL refused or no target;
    // 1 when the tree holds no focus to move.
    virtual HRESULT SetFocus(bool first);
    virtual void SetNotFocusable(bool notFocusable);
    virtual bool PassesFocusToChildren() const;
    virtual void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions);
    virtual HRESULT Close();
    virtual HRESULT NotifyClosing();
    virtual HRESULT RegisterNotifications();
    virtual void OnChildRemoved(const RCPtr<LControl>& child, uint32_t formerPosition);
    // Whether the control is displayed afterwards (with its ancestors).
    virtual bool SetVisible(bool visible);
    virtual bool IsTransparentAt(PointT<double> point);
    virtual uint32_t GetLookPixel(PointT<double> point, int32_t lookIndex);
    virtual bool IsCommandEnabled(const Text& command);
    virtual void OnContextMenuOpened(const RCPtr<LPopupMenu>& popup);
    virtual Text GetLookName(uint32_t index) const;
    virtual HRESULT ShowLook(int32_t index);
    virtual HRESULT AdjustWindowRect(RectT<int32_t>& windowRect);
    virtual void SetEnabled(bool enabled);
    virtual HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor);
    virtual HRESULT Paint(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>* unclipped, bool unclippedPass);
    virtual HRESULT InvalidateInParent(const RectT<double>& rootRect, bool clip, const RectT<double>& localRect);
    virtual HRESULT Invalidate(const RectT<double>& rect, bool clip);
    // The point is in the control's own coordinates. allowed: the control may be hit as an
    // ordinary (not floating) control. level: the effective z level of the best hit so far, in
    // and out; local: the point in the hit control's coordinates.
    virtual RCPtr<LControl> HitTest(PointT<int32_t> point, bool allowed, PointT<int32_t>& local, int32_t& level);
    virtual void OnFontChanged();
    // Takes the focus for a pressed descendant: the nearest focusable control from here up.
    virtual HRESULT TakeFocusOnClick(const RCPtr<LControl>& clicked);
    virtual void OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press);
    virtual void OnLeftButtonUp(const RCPtr<LMouseButtonParam>& release);
    virtual void OnMiddleButtonDown(const RCPtr<LMouseButtonParam>& press);
    virtual void OnMiddleButtonUp(const RCPtr<LMouseButtonParam>& release);
    virtual void OnRightButtonDown(const RCPtr<LMouseButtonParam>& press);
    virtual void OnRightButtonUp(const RCPtr<LMouseButtonParam>& release);
    virtual void OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move);
    // 1: not handled.
    virtual HRESULT OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel);
    virtual HRESULT OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel);
    // By the button: 1 left, 2 middle, 4 right; E_INVALIDARG otherwise.
    virtual HRESULT OnClick(const RCPtr<LMouseButtonParam>& release);
    virtual HRESULT OnLeftClick(const RCPtr<LMouseButtonParam>& release);
    virtual HRESULT OnMiddleClick(const RCPtr<LMouseButtonParam>& release);
    virtual HRESULT OnRightClick(const RCPtr<LMouseButtonParam>& release);
    virtual void OnLeftClickHook(const RCPtr<LMouseButtonParam>& release);
    virtual void OnMiddleClickHook(const RCPtr<LMouseButtonParam>& release);
    virtual void OnRightClickHook(const RCPtr<LMouseButtonParam>& release);
    // The point is in the parent's coordinates.
    virtual bool ContainsPoint(PointT<int32_t> point) const;
    virtual RCPtr<LControl> GetNextTabStop(const RCPtr<LControl>& child, bool backwards) const;
    virtual void RefreshFont();
    virtual HRESULT SetScale(double x, double y, double factor);
    virtual HRESULT SetScaleXY(double x, double y);
    virtual HRESULT SetScaleFactor(double factor);
    // 1: not handled.
    virtual HRESULT OnKeyHook(const RCPtr<LKeyParam>& key);
    // Offers the key to the clients registered here for NID_SIBLING_KEY; true when none took it.
    virtual bool OnSiblingKey(const RCPtr<LKeyParam>& key);
    virtual HRESULT OnKeyDown(const RCPtr<LKeyParam>& key);
    virtual HRESULT OnTabKey(const RCPtr<LKeyParam>& key);
    // The registration indexes of the clients in the order OnSiblingKey walks backwards.
    virtual void OrderSiblingKeyClients(const RCPtr<LKeyParam>& key,
        const RCPtr<LNotificationDistributor::LNotificationClientPool>& clients, Array<int32_t>& order);
    virtual HRESULT OnParentScrolled(PointT<double> oldOffset, PointT<double> newOffset);
    virtual HRESULT RequestLayout(LControl* child);
    virtual void OnIdle();
    virtual HRESULT DrawContent(LRenderer& renderer);
    virtual HRESULT DrawOverlay(LRenderer& renderer);
    // The frame every control that holds the keyboard focus shows over its own drawing, in one
    // colour that stands out on every page of the skin, so that the player sees where keys go.
    HRESULT DrawFocusFrame(LRenderer& renderer);
    // The window shows focus frames now (its focus was walked by Tab since the last mouse press).
    bool ShowsFocusFrame() const;
    virtual HRESULT CreateChildControls(const ConstRCPtr<LControlDescriptor>& descriptor);
    // A failure (a child the control needs is missing, its parts would not load) is the creation's:
    // a class that extends Initialize stops with it.
    [[nodiscard]] virtual HRESULT Initialize();
    virtual HRESULT ApplyCreateParams();
    // 0 done; 1 an existing child without descriptor; E_FAIL neither; else the attach result.
    virtual HRESULT CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor);
    virtual void PostInitialize();
    virtual Text GetToolTipText() const;
    virtual void ShowToolTip(bool show);
    virtual RectT<double> GetBoundsRect() const;

    // ------------------------------------------------------------ UITarget
    HRESULT OnMouseEnter(const RCPtr<LPointWithModifiersParam>& move) override;
    HRESULT OnMouseMove(const RCPtr<LPointWithModifiersParam>& move) override;
    HRESULT OnMouseDown(const RCPtr<LMouseButtonParam>& press) override;
    HRESULT OnMouseUp(const RCPtr<LMouseButtonParam>& release) override;
    HRESULT OnMouseLeave() override;
    HRESULT BeginCapture(int32_t button, int32_t x, int32_t y) override;
    HRESULT OnCaptureLost() override;
    HRESULT OnKey(const RCPtr<LKeyParam>& key) override;
    HRESULT OnMouseWheel(const RCPtr<LMouseWheelParam>& wheel) override;
    HRESULT OnMouseHWheel(const RCPtr<LMouseWheelParam>& wheel) override;
    HRESULT SyncWindowRect(int32_t width, int32_t height) override;
    bool CanLoseFocus() override;
    HRESULT OnKillFocus() override;
    bool QueryDropFiles(const WideStringArray& files) override;
    HRESULT DropFiles(const WideStringArray& files) override;

    // ------------------------------------------------------------ the tree
    // Result 1 when the parent is unchanged.
    HRESULT AttachToParent(const RCPtr<LControl>& parent);
    // Attaches a top-level control to its root window; E_FAIL for a control that has a parent.
    static HRESULT SetRootWindow(const RCPtr<LControl>& control, const RCPtr<LRootWindow>& rootWindow);
    // Idle work that controls of the tree started before their window held it as its root
    // control (a section animating while the tree is built) joins the window's idle step.
    static void RegisterPendingIdleSteps(LControl& control);
    // Removes all children, its own registrations and those of its clients; run by the last
    // outside release.
    void Detach();
    HRESULT ReleaseInternalReferences() override;

    const Text& GetName() const noexcept { return m_name; }
    // Without a parent the control takes the name; with one, its parent's child list renames it
    // (and that result is returned). S_OK without a parent.
    HRESULT SetName(const Text& name);
    LControl* GetParent() const noexcept { return m_parent.Get(); }
    const RCPtr<LControl>& GetParentRef() const noexcept { return m_parent; }
    // The root window this very control holds; only a top-level control has one.
    const RCPtr<LRootWindow>& GetRootWindow() const noexcept { return m_rootWindow; }
    // The root window of the top-level ancestor.
    RCPtr<LRootWindow> GetRootWindowRef() const;
    LControl* GetRootControl() const;
    const ConstRCPtr<LControlDescriptor>& GetDescriptor() const noexcept { return m_descriptor; }
    // Gives the control a private string table made from its descriptor's; the old one goes.
    // Nothing happens when the descriptor has no table.
    void InitStringTable(const ConstRCPtr<LControlDescriptor>& descriptor);
    void SetStringTable(const ConstRCPtr<LStringTable>& table) { m_stringTable = table; }

    ChildControlList& GetChildren() noexcept { return m_children; }
    const ChildControlList& GetChildren() const noexcept { return m_children; }
    uint32_t GetChildCount() const noexcept { return m_children.GetCount(); }
    const RCPtr<LControl>& GetChildAt(uint32_t index, int32_t order = kInsertionOrder) const { return m_children.GetAt(index, order); }
    // The direct child of that name, searched from the last child; the empty control when none.
    const RCPtr<LControl>& GetChildControl(const Text& name) const;
    // The child of that name, made from the descriptor's sub-control of that name when it was
    // deferred; the empty control when there is neither.
    const RCPtr<LControl>& GetOrCreateChildControl(const Text& name);
    int32_t GetChildIndex(const LControl* child, int32_t order = kInsertionOrder) const { return m_children.IndexOf(child, order); }
    // Every descendant depth first, each child before its own descendants; the count.
    uint32_t GetAllDescendants(RCPtrArray<LControl>& descendants) const;
    RCPtr<LControl> GetFocusedChild() const;
    Text GetStringProperty(const Text& key) const;

    // ------------------------------------------------------------ creation
    // Whether the descriptor's create parameters hold DEFER_CREATE with a true value.
    static bool IsDeferredCreate(const LControlDescriptor& descriptor);
    // A create parameter's boolean: true only for "true" in any case, blanks around it trimmed.
    static bool IsTrueText(const Text& text);
    // The create parameter's text; false when the descriptor has no such parameter.
    bool FindCreateParam(const Text& id, Text& value) const;

    // ------------------------------------------------------------ notifications
    // Delivers the notification straight to the receiver's receive operation, with no distributor.
    static void SendDirectNotification(const RCPtr<LNotificationReceiver>& receiver, const WideChar* name,
        const ConstRCPtr<LRefCountedObject>& payload);
    const RCPtr<LNotificationHandler<LControl>>& GetHandlerTable() const noexcept { return m_handlers; }
    // Bound by Initialize when the control has local hot keys and a parent.
    int OnSiblingKeyNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // ------------------------------------------------------------ invalidation and rectangle changes
    // Called by UpdateLayout with the snapped rectangle; 1 when nothing changed.
    HRESULT SetPositionAndSize(PointT<double> position, PointT<double> size);
    // Invalidates the control and every displayed descendant that its parent does not clip.
    void InvalidateWithUnclipped();
    // Appends to the list the control (addSelf) and its descendants whose layout does not clip,
    // in paint order; displayedOnly skips hidden and empty ones. The count appended.
    uint32_t CollectUnclipped(RCPtrArray<LControl>& list, bool displayedOnly, bool addSelf) const;
    // The position in the parent's coordinates: position - the parent's scroll offset + the
    // origin of the parent's showing look's client rectangle.
    PointT<double> GetPositionInParent() const;

    // ------------------------------------------------------------ hit tests
    // The largest, over the control and its ancestors, of the smallest integer for a clipping
    // layout and the z order otherwise.
    int32_t GetEffectiveZLevel() const;
    // The root window's mouse position in the control's content coordinates.
    PointT<int32_t> GetMousePositionInContent() const;
    bool IsIgnoredByHitTest() const noexcept { return m_ignoredByHitTest; }
    // ------------------------------------------------------------ letting the mouse through (std2b)
    // A control that lets the mouse through is passed over by the hit test, so presses on it reach
    // what lies under it (the centered slider's bound panels and their fills).
    void SetIgnoredByHitTest(bool ignored) noexcept { m_ignoredByHitTest = ignored; }
    // ------------------------------------------------------------ end of the mouse-through block

    // ------------------------------------------------------------ looks
    // The look at the index; any other index means the showing look: the first present look of
    // weight above 0, else the first present look, else the empty look.
    const RCPtr<LLook>& GetLook(int32_t index) const;
    uint32_t GetLookCount() const noexcept { return m_looks.GetCount(); }
    float GetLookWeight(uint32_t index) const { return index < m_lookWeights.GetCount() ? *m_lookWeights.GetAt(index) : 0.0f; }
    // The first present look of weight above 0; -1 when none.
    int32_t GetActiveLookIndex() const;
    // Appends the look (it may be empty, keeping the indexes of the descriptor) with weight 0.
    virtual HRESULT AddLook(const RCPtr<LLook>& look);
    // E_INVALIDARG for an index past the looks. A weight outside [0, 1] is ignored; exclusive
    // sets every other weight to 0. The whole control is invalidated when a weight changed.
    HRESULT SetLookOpacity(uint32_t index, float weight, bool exclusive);
    // The look's client part draws the part (or the bitmap, tiled or stretched) until the next
    // descriptor. E_FAIL without such a look, E_INVALIDARG for an empty part or bitmap; S_FALSE
    // when the look draws it already. A change to a look of weight above 0 invalidates the control.
    HRESULT SetLookVisualPart(const ConstRCPtr<LVisualPart>& part, uint32_t index);
    HRESULT SetLookBitmap(const ConstRCPtr<LBitmap>& bitmap, uint32_t index, bool tile);
    // The text of the look at the index (-1: the showing look) takes the part's colour, as
    // SetLookVisualPart does for the client part.
    HRESULT SetLookTextPart(int32_t index, const ConstRCPtr<LVisualPart>& part);
    // The image becomes the overlay of the look at the index (an empty image removes it): part
    // code 3 centres it over the client part, other codes stretch it; flag false lets it replace
    // the client part. The control is invalidated when that look shows; E_FAIL without the look.
    HRESULT UpdateLook(const ConstRCPtr<LBitmap>& image, int32_t partCode, int32_t lookIndex, bool flag);
    // Every present look, from the last to the first; E_INVALIDARG for an empty bitmap.
    HRESULT SetAllLooksBitmap(const ConstRCPtr<LBitmap>& bitmap, bool tile);
    HRESULT SetLookRegion(int32_t index, const RectList& region);
    void ClearLookRegions();
    void ClearLookRegion(int32_t index);
    // The region of look a becomes the whole control minus the region of look b.
    HRESULT SetLookRegionExcluding(uint32_t a, uint32_t b);
    // The scroll offset in whole units and the showing look's (or the control's) size.
    RectT<int32_t> GetPixelBoundsRect() const;
    // The showing look's text placement with the control's font merged under the look's; empty
    // when no look of weight above 0 has text.
    ConstRCPtr<LLookTextDescriptor> GetEffectiveTextDescriptor() const;

    // ------------------------------------------------------------ painting
    // The clip of a look: client clips children to the look's client rectangle; without it the
    // children are only moved to the client origin.
    PushClipParams MakeLookClip(bool client, int32_t lookIndex) const;

    // ------------------------------------------------------------ text and font
    // True when the text changed; relayout lets a text that sizes the control lay it out again.
    bool ApplyText(const Text& text, bool relayout);
    // 1 when nothing changed; E_INVALIDARG for an empty font.
    HRESULT SetFont(const ConstRCPtr<LFont>& font);
    // The font from a family, size and style: an empty family, a size of 0 or less, a style of -1 follow
    // the base font (the parent's when inherited, else the application's default).
    HRESULT SetFontSpec(const Text& family, double size, int32_t style, bool relative);
    // Writes the four placements (at the control's scale) and lays the control out; false when
    // reading them back gives what was written.
    bool SetPlacements(const PositionPlacement& xPosition, const SizePlacement& xSize,
        const PositionPlacement& yPosition, const SizePlacement& ySize);
    bool FollowsParent() const noexcept { return m_followsParent; }
    bool HasSizeLimits() const noexcept { return m_hasSizeLimits; }
    PointT<int32_t> GetTextOverflow() const noexcept { return m_textOverflow; }

    // ------------------------------------------------------------ focus and tab stops
    bool HasOrContainsFocus() const noexcept { return m_hasFocus || m_containsFocus; }
    bool CanTakeFocus() const;
    bool IsNotFocusable(bool recursive) const;
    bool IsEnabled(bool recursive) const;
    RCPtr<LControl> GetFirstTabStop() const;
    RCPtr<LControl> GetLastTabStop() const;
    void SetFocusScope(bool scope) noexcept { m_focusScope = scope; }
    bool IsFocusScope() const noexcept { return m_focusScope; }
    bool WantsTab() const noexcept { return m_wantsTab; }
    uint32_t GetConditions() const;

    // ------------------------------------------------------------ layout and geometry
    const RCPtr<LLayoutDescriptor>& GetLayout() const noexcept { return m_layout; }
    // The control's own layout; it is not copied, so the caller gives up changing it elsewhere.
    void SetLayout(const RCPtr<LLayoutDescriptor>& layout);
    PointT<double> GetPosition() const noexcept { return m_position; }
    PointT<double> GetSize() const noexcept { return m_size; }
    PointT<double> GetScrollOffset() const noexcept { return m_scrollOffset; }
    // Moves and resizes the control (its rectangle in the parent's client coordinates).
    HRESULT SetRect(const RectT<double>& rect);
    RectT<double> GetRect() const noexcept { return {m_position.x, m_position.y, m_size.x, m_size.y}; }

    // The rectangle from the layout: with a parent its frames; without one the screen rectangle,
    // the client size and the reference point. E_INVALIDARG without a layout.
    static HRESULT CalculateControlRect(const LLayoutDescriptor* layout, const LControl* parent,
        const RectT<double>& screenRect, PointT<double> clientSize, PointT<double> referencePoint,
        double scale, RectT<double>& result);
    // 1 when the rectangle changed, 0 when not, E_FAIL when the anchor does not allow the change.
    HRESULT ApplyMinimumSize(PointT<double>& position, PointT<double>& size);
    HRESULT ApplyMaximumSize(PointT<double>& position, PointT<double>& size);
    HRESULT GetPlacement(int32_t axis, PositionPlacement& position, SizePlacement& size) const;
    HRESULT SetPlacement(int32_t axis, const PositionPlacement& position, const SizePlacement& size);
    HRESULT GetSizeLimits(int32_t axis, LimitPlacement& minimum, LimitPlacement& maximum) const;
    HRESULT SetSizeLimits(int32_t axis, const LimitPlacement& minimum, const LimitPlacement& maximum);
    double GetScaleFactor() const;
    float GetOwnScaleFactor() const noexcept { return m_scaleFactor; }
    bool IsScalable(bool recursive) const;
    PointT<double> GetRootPosition() const;
    PointT<double> GetRootOffset() const;
    PointT<double> GetPositionRelativeTo(const LControl& other, PointT<double> point) const;
    // The client rectangle of the look at the index (-1: the showing look), else the whole control.
    RectT<double> GetVisualPartRect(int32_t lookIndex) const;
    RectT<int32_t> GetChildrenBoundingRect() const;
    bool IsDisplayed(bool recursive) const;
    HRESULT BeginGrowAnimation(int32_t axis);
    bool IsGrowing(int32_t axis) const { return axis >= 0 && axis < 2 && m_sizeAnimation[axis].growing; }
    // Snaps to whole pixels: negative extents made positive, then floor of both edges with a
    // relative tolerance of 2^-52.
    static RectT<double> SnapToPixels(const RectT<double>& rect);
    int32_t GetUnclippedDescendantCount() const noexcept { return m_unclippedDescendants; }
    void SuspendLayout(bool suspend) noexcept { m_layoutSuspended = suspend; }
    bool IsLayoutSuspended() const noexcept { return m_layoutSuspended; }

    // ------------------------------------------------------------ values and ranges
    double GetNormalizedValue() const noexcept { return m_normalizedValue; }
    double GetRangeMinimum() const noexcept { return m_rangeMinimum; }
    double GetRangeMaximum() const noexcept { return m_rangeMaximum; }
    int32_t GetRangeScale() const noexcept { return m_rangeScale; }
    double NormalizedToValue(double normalized) const;
    double ValueToNormalized(double value) const;
    // The value actually applied, in range units.
    double SetValue(double value);

    // ------------------------------------------------------------ idle work and auto-scroll
    HRESULT BeginAutoScroll(int32_t axis, double speed, double limitA, double limitB, const RCPtr<LControl>& target);
    // 1 when the axis was not scrolling.
    HRESULT StopAutoScroll(int32_t axis);
    bool IsAutoScrolling(int32_t axis) const { return axis >= 0 && axis < 2 && m_autoScroll[axis].active; }
    // Registers the idle step with the root window on the first request; on a failed
    // registration the count goes back to 0 and the error is returned.
    HRESULT StartIdleNotifications();
    // The requests left; the registration goes with the last one.
    int32_t StopIdleNotifications();
    int32_t GetIdleRequestCount() const noexcept { return m_idleRequests; }

    // ------------------------------------------------------------ the extent of children (with the looks)
    // The far edge that the children from index first to last reach on the axis, plus the
    // showing look's far margin; 0 for an empty or inverted range.
    double GetChildrenExtent(int32_t first, int32_t last, bool vertical) const;

    // ------------------------------------------------------------ small accessors
    const Text& GetText() const noexcept { return m_text; }
    const ConstRCPtr<LFont>& GetFont() const noexcept { return m_font; }
    HotKeyMap& GetLocalHotKeys() noexcept { return m_localHotKeys; }
    Text FindLocalHotKey(const KeyCode& key) const { return m_localHotKeys.FindNotification(key); }
    // A local hot key as menus show it: the virtual key, the modifier word and the extended flag.
    struct LocalHotKey {
        int32_t virtualKey = INT32_MIN;
        int32_t modifiers = 0;
        bool extended = false;
    };
    // The first key combination bound to the notification; a virtual key of INT32_MIN when none.
    LocalHotKey GetLocalHotKey(const Text& notificationName) const;
    bool IsInitialized() const noexcept { return m_initialized; }
    const RCPtr<LConditionsParam>& GetConditionsParam() const noexcept { return m_conditionsParam; }
    float GetOpacity() const noexcept { return m_opacity; }

    // ============================================================ input: mouse, conditions, focus, keys
    // Recomputes the condition bits; when they changed, swaps the cursor, tells the class and the
    // clients (NID_CONDITION_CHANGE, then one notification per changed group) and passes enabling
    // and display changes on to the children.
    void UpdateConditions();
    // The hot flag marks an item chosen by the keyboard; it shows like hover.
    void SetHot(bool hot);
    bool IsHot() const noexcept { return m_hot; }
    // The OS cursor shown while the mouse is over the control; null for the window's own.
    void SetCursor(void* cursor);
    void* GetCursor() const noexcept { return m_cursor; }
    // Shows the control's cursor in its window now, or the window's arrow when it has none.
    void ApplyCursor();
    // E_INVALIDARG for a negative value.
    HRESULT SetDragThreshold(int32_t pixels);
    int32_t GetDragThreshold() const noexcept { return m_dragThreshold; }
    // Offers the wheel to the control, then up the tree; past a control floating over others to
    // the one under it. 1 when nobody took it.
    HRESULT RouteMouseWheel(const RCPtr<LMouseWheelParam>& wheel);
    // Marks the control as containing the focus on behalf of the child that takes it.
    HRESULT SetContainsFocus(const RCPtr<LControl>& child);
    bool HasFocus() const noexcept { return m_hasFocus; }
    bool ContainsFocus() const noexcept { return m_containsFocus; }
    bool IsHovered() const noexcept { return m_hover; }
    bool HasCapture() const noexcept { return m_capture; }
    const RCPtr<LMouseButtonParam>& GetLastLeftPress() const noexcept { return m_lastLeftPress; }
    // ============================================================ end of input

    // ------------------------------------------------------------ asked by the root window (ctl3root)
    // Whether the control shows its parent's tool tip while its own text is empty.
    bool UsesParentToolTip() const noexcept;
    // ------------------------------------------------------------ end of the root window's block
    // ------------------------------------------------------------ tool tips (shell2a)
    // Whether the text does not fit the text area of the showing look: the first line is wider
    // than the area, or, for a look without text layout, the control has any text at all.
    bool IsTextClipped() const;
    // ------------------------------------------------------------ end of the tool-tip block

    // ------------------------------------------------------------ menus (list2)
    // Whether a menu command can run; may change the info's enabled, checked and label fields.
    // The base changes nothing and answers 1.
    virtual HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t index, const Text& name,
        MenuItemInfo& info);
    // The link through which menus ask this control about commands, made on first use.
    const RCPtr<LMenuItemUpdater>& GetMenuItemUpdater();
    // The child "popupMenu" as a popup menu; empty when absent or of another class. A template
    // only so that it is made where the menu controls are known: the control base is below them.
    template <class PopupMenu = LPopupMenu>
    RCPtr<PopupMenu> GetPopupMenu() const
    {
        return RCPtr<PopupMenu>(GetChildControl(Text(u"popupMenu")));
    }
    // Appends the menus built from the control's own string table: one from the entries
    // "CONTEXT_MENU." + key when there are such, else one per group "CONTEXT_MENU<group>." in the
    // ordinal order of the groups; a menu that cannot be built is appended empty. 1.
    HRESULT CreateMenusFromStringTable(RCPtrArray<LMenuDescriptor>& menus) const;
    // The same menus, as the context menus of the control's string table; true.
    bool GetContextMenus(RCPtrArray<LMenuDescriptor>& menus) const;
    // The menu a right click opens; empty when none.
    virtual const RCPtr<LMenuDescriptor>& GetContextMenu() const;
    // Replaces the context menu; the commands of the new one that have hot keys act as those keys. 0.
    HRESULT SetContextMenu(const RCPtr<LMenuDescriptor>& menu);
    // Routes (bind) or stops routing each command of the menu that a hot key of the window or of
    // the application names; E_INVALIDARG for no menu.
    HRESULT BindMenuCommandHotKeys(const RCPtr<LMenuDescriptor>& menu, bool bind);
    // A chosen command with a hot key goes where the key goes: the window's hot-key receiver when
    // the window binds it, else the application's. 1.
    int ForwardMenuCommand(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // Opens a popup from the skin's "contextMenu" descriptor with the menu at the mouse; E_FAIL
    // without that descriptor or without a popup, E_INVALIDARG for no menu.
    HRESULT ShowContextMenu(const RCPtr<LMenuDescriptor>& menu);
    // ------------------------------------------------------------ end of the menus block

    // ------------------------------------------------------------ meters, bars and splitters (std4a)
    // Makes the control show its parent's tool tip, as the create parameter USE_PARENT_TOOLTIP does.
    void SetUsesParentToolTip(bool use) noexcept;
    // The pointer's movement since the press, clamped to the drag bounds, that the last step of
    // a move drag applied (a splitter's partner follows it).
    PointT<double> GetDragOffset() const noexcept;
    // ------------------------------------------------------------ end of the meter parts' block

    // ------------------------------------------------------------ the event target (fifo)
    // The object the control hands its edit events and menu commands to; the empty pointer
    // clears it. A receiver that counts this link as an internal reference of its own takes
    // that reference off before clearing it. 0.
    HRESULT SetEventTarget(const RCPtr<LNotificationReceiver>& target)
    {
        m_eventTarget = target;
        return S_OK;
    }
    const RCPtr<LNotificationReceiver>& GetEventTarget() const noexcept { return m_eventTarget; }
    // ------------------------------------------------------------ end of the event-target block

protected:
    LControl(LControl* parent, const Text& name);
    ~LControl() override;

    // Keeps the unclipped counts of the control and its ancestors.
    void IncrementUnclippedCount(int32_t count);
    // Sends a notification of the control's own to its registered clients.
    void SendControlNotification(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload);

    RCPtr<LNotificationHandler<LControl>> m_handlers;

private:
    struct SizeAnimation {
        bool growing = false;
        int32_t growStart = 0;
        bool shrinking = false;
        int32_t shrinkStart = 0;
    };
    struct AutoScroll {
        bool active = false;
        double lastTime = 0.0;
        double speed = 0.0;
        double minimumOffset = 0.0;
        double maximumOffset = 0.0;
        RCPtr<LControl> target;
    };
    struct Inertia {
        bool active = false;
        double velocity = 0.0;
    };
    struct DragState {
        PointT<double> pressPosition;
        RectT<double> startRect;
        int32_t mode = 0;
        int32_t handles = 0;
        bool savedClip = false;
        bool savedPositionKinds = false;
        bool dropTargetSet = false;
        RCPtr<LControl> dropTarget;
    };

    static Text ControlNameOf(const ConstRCPtr<LControlDescriptor>& descriptor);
    // Whether a new child of that descriptor sorts before the parent's last child.
    static bool NeedsResort(const LControl* parent, const ConstRCPtr<LControlDescriptor>& descriptor);

    void InvalidateWholeArea();
    void RelayoutFollowingSiblings();
    void SizeWindowToControl(LRootWindow& rootWindow);
    // The root control of its root window (a top-level control not yet handed to its window is not).
    bool IsRootOfItsWindow() const;
    // Gives every look the control's display scale and its size in whole units.
    void ResizeLooks();
    HRESULT LookPartChanged(uint32_t index, bool changed);
    bool IsHitHere(PointT<int32_t> point, bool allowed, bool inside, int32_t level);
    bool IsAncestorOrSelfOf(const LControl& control) const;
    // The steps of Paint.
    void PaintLookLayers(LRenderer& renderer, const RectList& dirty);
    void PaintPerDirtyRect(LRenderer& renderer, const RectList& dirty, PointT<double> origin,
        HRESULT (LControl::*draw)(LRenderer&));
    void PaintLabelsAndChildren(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>& gathered);
    void PaintChildGroups(LRenderer& renderer, const RectList& dirty, RCPtrArray<LControl>& gathered, int32_t lookIndex);
    // The steps of a descriptor's application.
    void ApplyWindowRectToLayout(bool first);
    void RestoreUserState(bool wasVisible, bool wasEnabled);
    void ApplyInitialText(bool first);
    // The steps of ApplyDescriptor: the layout (keeping what the user changed on a re-skin), the
    // looks, font and text, and the children taken out to be matched again (an area invalidated).
    void ApplyDescriptorLayout(const ConstRCPtr<LControlDescriptor>& descriptor, bool first);
    void ApplyDescriptorLooksAndText(const ConstRCPtr<LControlDescriptor>& descriptor, bool first);
    RCPtrArray<LControl> TakeChildrenForReskin();
    void MatchChildren(RCPtrArray<LControl>& oldChildren);
    void FillRootWindow();
    // The font that the inherited family, size or style of SetFontSpec comes from.
    ConstRCPtr<LFont> BaseFont() const;
    // The looks of the descriptor, made anew; the text and the font handed to every look.
    void CreateLooks();
    void GiveLooksText();
    void GiveLooksFont(const ConstRCPtr<LFont>& font);
    // The client rectangles of the showing looks in index order; the whole control without one.
    std::vector<RectT<int32_t>> ShowingClientRects() const;
    // The showing look's width and height beyond its client rectangle's far edges.
    PointT<int32_t> GetShowingLookFarMargins() const;
    bool ClipsToParent() const;
    bool IsDocked(int32_t axis) const;
    int32_t TabStop() const;
    bool IsUsableTabStop() const;
    bool CanTakeOrPassFocus() const;
    RCPtr<LControl> WalkTabStops(uint32_t start, bool backwards) const;
    HRESULT LayoutRect(RectT<double>& result);
    // width: the control width the text of a text-sized height is laid out at.
    HRESULT ApplyMinimumOnAxis(int32_t axis, double& position, double& size, double width);
    HRESULT ApplyMaximumOnAxis(int32_t axis, double& position, double& size);
    double ChildrenExtent(int32_t axis, const Text& referenceName) const;
    // The extent the showing look needs for its text on an axis (the height for a control of that
    // width); -1 when no look shows text.
    double MeasureTextExtent(int32_t axis, double width) const;

    // ============================================================ input: mouse, conditions, focus, keys
    // Displayed and enabled with the ancestors: the control takes input.
    bool AcceptsInput() const;
    void MoveFocusForPress();
    void HandleMouseMove(const RCPtr<LPointWithModifiersParam>& move, bool mayStartDrag);
    // The press position in the control's own coordinates, in whole units.
    PointT<int32_t> PressPointInControl() const;
    void StartDragOfFirstPressedButton();
    bool IsClickRelease(int32_t buttonIndex) const;
    void SwapCursor(uint32_t previous, uint32_t current);
    void SendConditionGroupNotifications(uint32_t changed);
    void RecheckHoverAfter(uint32_t previous, uint32_t current);
    RCPtr<LControl> NextWheelReceiver(const RCPtr<LMouseWheelParam>& wheel);
    HRESULT KillFocusOfFocusedChild();
    HRESULT FocusFromRootControl();
    void TakeFocusFromParent();
    bool TabToNextChild(const RCPtr<LKeyParam>& key, bool backwards);
    bool LiesBeyond(const RCPtr<LControl>& next, const RCPtr<LControl>& from, bool backwards) const;
    void PassTabUp(const RCPtr<LKeyParam>& key);
    void HandTabUp(const RCPtr<LKeyParam>& key);
    void ProcessGlobalHotKeys(const RCPtr<LKeyParam>& key);
    // ============================================================ end of input

    // Declaration order follows the record the skin data and the tools were built against.
    Text m_name;
    ConstRCPtr<LControlDescriptor> m_descriptor;
    RCPtr<LLayoutDescriptor> m_layout;
    bool m_followsParent = true;
    bool m_hasSizeLimits = true;
    PointT<double> m_position;
    PointT<double> m_size;
    PointT<double> m_scrollOffset;
    float m_scaleFactor = 1.0f;
    int32_t m_unclippedDescendants = 0;
    RCPtr<LConditionsParam> m_conditionsParam;
    bool m_hasFocus = false;
    bool m_containsFocus = false;
    bool m_hover = false;
    bool m_capture = false;
    bool m_pressed[3] = {false, false, false};
    bool m_dragging[3] = {false, false, false};
    bool m_hot = false;
    bool m_ignoredByHitTest = false;
    RCPtr<LMouseButtonParam> m_lastLeftPress;
    DragState m_drag;
    int32_t m_dragThreshold = 1;
    int32_t m_lastMoveTime = 0;
    int32_t m_previousMoveTime = 0;
    double m_normalizedValue = 0.0;
    double m_rangeMinimum = 0.0;
    double m_rangeMaximum = 0.0;
    int32_t m_rangeScale = kLinearScale;
    RCPtrArray<LLook> m_looks;
    Array<float> m_lookWeights;
    float m_opacity = 1.0f;
    RCPtr<LControl> m_parent;
    RCPtr<LRootWindow> m_rootWindow;
    ConstRCPtr<LStringTable> m_stringTable;
    bool m_wantsTab = false;
    HotKeyMap m_localHotKeys;
    bool m_notFocusable = true;
    bool m_focusScope = false;
    bool m_inheritFont = false;
    bool m_defaultFamily = false;
    bool m_relativeSize = false;
    bool m_defaultStyle = false;
    bool m_relativeSizeGiven = false;
    float m_relativeSizeFactor = 1.0f;
    ConstRCPtr<LFont> m_font;
    PointT<int32_t> m_textOverflow;
    Text m_text;
    RCPtr<LNotificationReceiver> m_eventTarget;
    Text m_toolTipText;
    bool m_useParentToolTip = false;
    bool m_initialized = false;
    bool m_layoutSuspended = false;
    int32_t m_idleRequests = 0;
    SizeAnimation m_sizeAnimation[2];
    AutoScroll m_autoScroll[2];
    int32_t m_pressTime = 0;
    int32_t m_releaseTime = 0;
    Inertia m_inertia[2];
    double m_inertiaDecay = 1000.0;
    void* m_cursor = nullptr;
    void* m_savedCursor = nullptr;
    RCPtrArray<LControl> m_deferredRemovals;
    RCPtr<LNotificationCenter> m_notificationCenter;
    ChildControlList m_children{this};
    // The last family, size and style asked of SetFontSpec, rebuilt when the font they follow changes.
    struct FontSpec {
        Text family;
        double size = 0.0;
        int32_t style = -1;
        bool relative = false;
    } m_fontSpec;

    // ============================================================ interactive drags, glides, size
    // animations, deferred removal and the idle step
public:
    // Drag modes of BeginDrag; the handle bits are 1 x, 2 y.
    static constexpr int32_t kDragNone = 0;
    static constexpr int32_t kDragAndDrop = 1;
    static constexpr int32_t kDragWithinBounds = 3;
    static constexpr int32_t kDragKineticScroll = 6;

    // The twin of BeginGrowAnimation: 1 when the axis shrinks already; E_FAIL for a bad axis, or
    // unless the size is of kind Self and the minimum refers to the control itself.
    HRESULT BeginShrinkAnimation(int32_t axis);
    bool IsShrinking(int32_t axis) const { return axis >= 0 && axis < 2 && m_sizeAnimation[axis].shrinking; }
    // Hides the child at once and closes it at the next idle step: it may be in the middle of
    // handling its own event. E_INVALIDARG for a control that is not a child of this one.
    HRESULT RemoveChildControl(const RCPtr<LControl>& child);
    // Closes the children removed so far; also run before a child joins and by Close.
    void FlushDeferredRemovals();
    // One step of the work that outlasts events: automatic scrolling, gliding, growing and
    // shrinking, deferred removals, then OnIdle. Nothing while no idle request is held.
    HRESULT RunIdleStep();
    // The release of a kinetic drag: a release soon enough after the last move glides on every
    // allowed axis fast enough. 1 when nothing glides.
    HRESULT BeginFling();

    int32_t GetDragMode() const noexcept { return m_drag.mode; }
    int32_t GetDragHandles() const noexcept { return m_drag.handles; }
    const RCPtr<LControl>& GetDropTarget() const noexcept { return m_drag.dropTarget; }
    bool IsInDragMove() const noexcept { return m_dragStart.inDragMove; }
    double GetFlingVelocity(int32_t axis) const { return axis >= 0 && axis < 2 ? m_inertia[axis].velocity : 0.0; }
    bool IsGliding(int32_t axis) const { return axis >= 0 && axis < 2 && m_inertia[axis].active; }
    double GetAutoScrollSpeed(int32_t axis) const { return axis >= 0 && axis < 2 ? m_autoScroll[axis].speed : 0.0; }
    bool IsScrollInProgress() const noexcept { return m_scrollInProgress; }

private:
    // What a drag goes on from: taken when it starts and again by ApplyDragDelta.
    struct DragStartValues {
        PointT<double> size;
        PointT<double> parentScroll;
        // The absolute offsets of x position, x size, y position, y size, at the display scale.
        double offsets[4] = {0.0, 0.0, 0.0, 0.0};
        PointT<double> lastDelta;
        bool madeDocked[2] = {false, false};
        bool inDragMove = false;
    };

    int OnIdleNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    HRESULT RegisterIdleStep();
    void UnregisterIdleStep();
    void StepAutoScroll(int32_t axis, double now, double elapsed);
    void StepGlideDecay(int32_t axis, double elapsed);
    void StepSizeAnimation(int32_t axis);
    void StoreDragStartValues();
    void DockForMove();
    void UndockAfterMove();
    PointT<double> LimitToDragBounds(PointT<double> delta);
    void ScrollParentNearEdges(PointT<double> mouseInParent);
    void ApplyPlacementDelta(PointT<double> delta);
    void ApplyKineticDelta(PointT<double> delta);
    void TrackDropTarget(PointT<double> mouseInWindow);
    void LeaveDropTarget(bool drop);
    static void MarkIgnoredByHitTest(const RCPtrArray<LControl>& controls, bool ignored);
    void ShowRootCursor(const WideString& name);
    // The scroll limits of a kinetic scroll on the axis, lower and upper.
    void GetKineticLimits(const LControl& source, int32_t axis, double& lower, double& upper) const;
    void MoveContent(PointT<double> offset);
    void RefreshHoverUnderMouse();

    DragStartValues m_dragStart;
    bool m_scrollInProgress = false;

    // ============================================================ label text that scrolls (text boxes)
public:
    // The looks draw their label text moved back by the scroll offset: the text scrolls with the
    // content instead of standing in the control.
    void SetLabelTextScrolls(bool scrolls) noexcept { m_labelTextScrolls = scrolls; }
    bool LabelTextScrolls() const noexcept { return m_labelTextScrolls; }

private:
    void CutMenuItemUpdater();

    RCPtr<LMenuItemUpdater> m_menuItemUpdater;
    RCPtr<LMenuDescriptor> m_contextMenu;
    bool m_labelTextScrolls = false;
    // ============================================================ end of label text that scrolls
};

// The create function of control class T. The order is what every class relies on: a control is
// linked to its parent, given its descriptor, fills itself with its children (each made the same
// way, so every child is initialised before its parent), initialises itself, and only then takes
// notifications.
template <class T>
RCPtr<LControl>& CreateControlInstance(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow)
{
    const bool resort = LControl::NeedsResort(parent.Get(), descriptor);
    RCPtr<T> control(new T(parent.Get(), LControl::ControlNameOf(descriptor)));
    control->m_rootWindow = rootWindow;
    control->InitStringTable(descriptor);
    control->ApplyDescriptor(descriptor);
    if (resort)
        parent->m_children.Sort();
    control->CreateChildControls(descriptor);
    control->Initialize();
    control->PostInitialize();
    control->m_initialized = true;
    result = RCPtr<LControl>(control.Get());
    return result;
}

template <class T>
RCPtr<LControl>& LControl::Create(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow)
{
    return CreateControlInstance<T>(result, parent, descriptor, rootWindow);
}

} // namespace KX
