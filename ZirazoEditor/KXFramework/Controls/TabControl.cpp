/*
 * Keeps tab buttons and pages in step, with the selected tab's name as the stored selection state.
 * The selected index is worked out anew from that name, so it follows the button holder's child
 * list. Clicks, redirected requests, re-applied descriptors and initialization lead to SelectTab,
 * which asks listeners first, hides the other pages, stores the name, shows the new page and then
 * reports it. Initialize has to fetch the two holders before a selection can succeed, and
 * ReleaseInternalReferences drops them again.
 */
#include "KXFramework/Controls/TabControl.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/KnobValueSteps.h"

namespace KX {

namespace {

const LControl::Text kButtonHolderName(u"buttonHolder");
const LControl::Text kPageHolderName(u"pageHolder");

} // namespace

LTabControl::~LTabControl() = default;

// ---------------------------------------------------------------- tabs and pages

uint32_t LTabControl::GetTabCount() const
{
    return m_buttonHolder ? m_buttonHolder->GetChildCount() : 0;
}

int32_t LTabControl::FindTabIndex(const Text& name) const
{
    if (!m_buttonHolder)
        return -1;
    for (uint32_t index = m_buttonHolder->GetChildCount(); index-- > 0;)
        if (m_buttonHolder->GetChildAt(index)->GetName() == name)
            return int32_t(index);
    return -1;
}

LControl::Text LTabControl::GetTabName(uint32_t index) const
{
    if (!m_buttonHolder)
        return Text();
    return m_buttonHolder->GetChildAt(index)->GetName();
}

int32_t LTabControl::GetSelectedIndex() const
{
    return FindTabIndex(m_selectedTabName);
}

RCPtr<LControl> LTabControl::GetSelectedPage() const
{
    const int32_t selected = GetSelectedIndex();
    // With no selection, -1 turns into 4294967295 here, so one comparison covers both a missing
    // tab and a position past the pages.
    if (!m_pageHolder || uint32_t(selected) >= m_pageHolder->GetChildCount())
        return RCPtr<LControl>();
    return m_pageHolder->GetChildAt(uint32_t(selected));
}

RCPtr<LControl> LTabControl::GetPage(const Text& name)
{
    // The tab check comes first because the call below creates what it does not find; an unknown
    // name would otherwise add a page without a tab.
    if (!m_pageHolder || FindTabIndex(name) < 0)
        return RCPtr<LControl>();
    return m_pageHolder->GetOrCreateChildControl(name);
}

RCPtr<LControl> LTabControl::GetPageAt(uint32_t index)
{
    return GetPage(GetTabName(index));
}

RCPtr<LControl> LTabControl::GetTabButton(const Text& name) const
{
    const int32_t index = FindTabIndex(name);
    return index < 0 ? RCPtr<LControl>() : m_buttonHolder->GetChildAt(uint32_t(index));
}

RCPtr<LControl> LTabControl::GetTabButtonAt(uint32_t index) const
{
    return index < GetTabCount() ? m_buttonHolder->GetChildAt(index) : RCPtr<LControl>();
}

// ---------------------------------------------------------------- the selection protocol

HRESULT LTabControl::SelectTab(const Text& name)
{
    if (!m_buttonHolder || !m_pageHolder)
        return E_FAIL;
    const int32_t from = GetSelectedIndex();
    const int32_t to = FindTabIndex(name);
    // A name no tab has would hide every page and then ask for a page past the list.
    if (to < 0)
        return E_FAIL;
    // Selecting the tab that is already selected skips the question but still runs the steps
    // below, which ApplyDescriptor relies on to hide the other pages again.
    if (from >= 0 && from != to) {
        const RCPtr<LTabBecomingUnselectedParams> request(new LTabBecomingUnselectedParams(from, to));
        ValueSteps::Send(*this, NID_TAB_BECOMING_UNSELECTED, ConstRCPtr<LRefCountedObject>(request));
        // A changed toIndex restarts the protocol for that tab, so listeners are asked again about
        // the new target, unless it is the tab being left. With -1, SelectTabAt returns E_FAIL
        // before a page or the stored name has changed.
        if (request->toIndex != to)
            return SelectTabAt(request->toIndex);
    }
    HideAllPagesBut(to);
    m_selectedTabName = name;
    OnTabSelected(to);
    if (const RCPtr<LControl> page = GetPageAt(uint32_t(to)))
        page->SetVisible(true);
    ValueSteps::Send(*this, NID_TAB_SELECTED, ConstRCPtr<LRefCountedObject>(GetSelectedPage()));
    return S_OK;
}

// GetPageAt creates missing pages, so a selection also builds the pages of tabs not shown so far.
// The target's page is left as it is; SelectTab shows it later, after OnTabSelected.
void LTabControl::HideAllPagesBut(int32_t target)
{
    for (uint32_t index = GetTabCount(); index-- > 0;) {
        const RCPtr<LControl> page = GetPageAt(index);
        if (page && int32_t(index) != target)
            page->SetVisible(false);
    }
}

HRESULT LTabControl::SelectTabAt(int32_t index)
{
    if (!m_buttonHolder || uint32_t(index) >= GetTabCount())
        return E_FAIL;
    const RCPtr<LControl>& tab = m_buttonHolder->GetChildAt(uint32_t(index), kTabOrder);
    if (!dynamic_cast<LButton*>(tab.Get()))
        return E_FAIL;
    return SelectTab(Text(tab->GetName()));
}

void LTabControl::OnTabSelected(int32_t) {}

// A refused or redirected change switches the button of the tab that stays selected on again.
int LTabControl::OnTabButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    auto* button = dynamic_cast<LButton*>(distributor.Get());
    if (!button)
        return 1;
    const Text name = button->GetName();
    const int32_t clicked = FindTabIndex(name);
    if (clicked >= 0)
        ValueSteps::Send(*this, NID_TAB_BUTTON_CLICKED, ConstRCPtr<LRefCountedObject>(RCPtr<LButton>(button)));
    // The result is not looked at; reading the selection back covers acceptance, refusal and
    // redirection alike. If tab 2 is clicked and refused while 0 is selected, selected is 0,
    // clicked is 2, and button 0 is switched on.
    SelectTab(name);
    const int32_t selected = GetSelectedIndex();
    if (selected < 0)
        return 1;
    if (selected != clicked)
        if (const RCPtr<LControl> tab = GetTabButtonAt(uint32_t(selected)))
            tab->SetNormalizedValue(1.0);
    FocusSelectedPage();
    return 1;
}

void LTabControl::FocusSelectedPage()
{
    if (const RCPtr<LControl> page = GetSelectedPage())
        page->SetFocus(true);
}

// ---------------------------------------------------------------- control operations

void LTabControl::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    // Shown as the top control of a window: the selected page takes the keyboard focus.
    if (conditions && GetRootWindow() && ValueSteps::BitCame(*conditions, ControlConditions::kDisplayed)
        && GetSelectedIndex() >= 0)
        FocusSelectedPage();
    LPanel::OnConditionsChanged(conditions);
}

HRESULT LTabControl::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    const HRESULT result = LPanel::ApplyDescriptor(descriptor);
    // A re-applied descriptor shows every page again: select the stored tab anew.
    if (IsInitialized())
        SelectTab(m_selectedTabName);
    return result;
}

HRESULT LTabControl::Initialize()
{
    if (LPanel::Initialize() < 0)
        return E_FAIL;
    m_buttonHolder = GetChildControl(kButtonHolderName);
    m_pageHolder = GetChildControl(kPageHolderName);
    // Also checks the setup: a missing holder, an empty button holder or a first tab that is no
    // button ends the initialization here, before click handlers are registered. The loop below
    // can therefore use m_buttonHolder without a null test.
    const HRESULT selected = SelectTabAt(0);
    if (selected < 0)
        return selected;
    CreateHandler();
    for (uint32_t index = 0; index < m_buttonHolder->GetChildCount(); ++index) {
        const RCPtr<LControl>& tab = m_buttonHolder->GetChildAt(index);
        if (dynamic_cast<LButton*>(tab.Get()))
            m_handler->RegisterNotification(&LTabControl::OnTabButtonClick,
                RCPtr<LNotificationDistributor>(tab.Get()), NID_LEFT_CLICK);
    }
    return selected;
}

HRESULT LTabControl::ReleaseInternalReferences()
{
    // From here on the lookups report no tabs and SelectTab returns E_FAIL.
    m_buttonHolder = RCPtr<LControl>();
    m_pageHolder = RCPtr<LControl>();
    return LPanel::ReleaseInternalReferences();
}

} // namespace KX
