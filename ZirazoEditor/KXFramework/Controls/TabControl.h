#pragma once
// KX::LTabControl ("Framework.TabControl"): a panel with two child panels, "buttonHolder" whose
// buttons are the tabs and "pageHolder" whose children are the pages. A tab and its page share a
// name. Exactly one page is shown; a click on a tab selects its page through a protocol that lets
// the application refuse or redirect the change (NID_TAB_BECOMING_UNSELECTED) before any page
// changes.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Panel.h"

namespace KX {

// Payload: the clicked tab button.
inline constexpr WideChar NID_TAB_BUTTON_CLICKED[] = u"NID_TAB_BUTTON_CLICKED";
// Payload LTabBecomingUnselectedParams; a handler may change toIndex.
inline constexpr WideChar NID_TAB_BECOMING_UNSELECTED[] = u"NID_TAB_BECOMING_UNSELECTED";
// Payload: the selected page (none when there is none).
inline constexpr WideChar NID_TAB_SELECTED[] = u"NID_TAB_SELECTED";

inline constexpr WideChar kTabControlClassName[] = u"Framework.TabControl";

// The tab being left and the tab asked for; a handler that changes toIndex redirects the request
// (to a tab by its tab-order position) or, with an index past the tabs such as -1, refuses it.
class LTabBecomingUnselectedParams : public virtual LRefCountedObject {
public:
    LTabBecomingUnselectedParams(int32_t from, int32_t to) : fromIndex(from), toIndex(to) {}

    int32_t fromIndex;
    int32_t toIndex;

protected:
    ~LTabBecomingUnselectedParams() override = default;
};

class LTabControl : public LViewWithHandler<LTabControl, LPanel> {
public:
    LTabControl(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    virtual uint32_t GetTabCount() const;
    // The tab of that name, searched from the last; -1 when none or without the button holder.
    virtual int32_t FindTabIndex(const Text& name) const;
    // Empty without the button holder; an index past the tabs throws the child list's error.
    virtual Text GetTabName(uint32_t index) const;
    virtual int32_t GetSelectedIndex() const;
    // The page holder's child at the selected index (by position); empty when there is none.
    virtual RCPtr<LControl> GetSelectedPage() const;
    virtual Text GetSelectedTabName() const { return m_selectedTabName; }
    // The page of the named tab, made from the page holder's descriptor when absent; empty when
    // no tab has the name.
    virtual RCPtr<LControl> GetPage(const Text& name);
    virtual RCPtr<LControl> GetPageAt(uint32_t index);
    virtual RCPtr<LControl> GetTabButton(const Text& name) const;
    virtual RCPtr<LControl> GetTabButtonAt(uint32_t index) const;
    // The selection protocol. E_FAIL without the holders, for a name no tab has, and when a
    // handler refuses the change.
    virtual HRESULT SelectTab(const Text& name);
    // The tab at the position in tab order; E_FAIL past the tabs or when it is not a button.
    virtual HRESULT SelectTabAt(int32_t index);
    // Called after the name is stored and before the page is shown.
    virtual void OnTabSelected(int32_t index);

    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override;
    HRESULT Initialize() override;
    // Lets go of the holders, so that the tree can go.
    HRESULT ReleaseInternalReferences() override;

    const RCPtr<LControl>& GetButtonHolder() const noexcept { return m_buttonHolder; }
    const RCPtr<LControl>& GetPageHolder() const noexcept { return m_pageHolder; }

protected:
    ~LTabControl() override;

private:
    int OnTabButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void HideAllPagesBut(int32_t target);
    void FocusSelectedPage();

    RCPtr<LControl> m_buttonHolder;
    RCPtr<LControl> m_pageHolder;
    Text m_selectedTabName;
};

} // namespace KX
