/*
 * Finds the pages of the tab control and hands calls on to them. The selection and stepping
 * methods go through GetPresetsTab, which looks the page up again on each call, while MayClose
 * asks the packs page. No page is kept in a member, so each method has its own answer for a page
 * that is not there.
 */
#include "Panel/UI/Librarian/LibrarianPanel.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "Panel/UI/Librarian/LibraryPacksPanel.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LLibrarianPanel::Initialize";
constexpr char kSource[] = "LibrarianPanel";

} // namespace

HRESULT LLibrarianPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_tabControl = RequireChild<LTabControl>(*this, u"tabControl", {kInitialize, kSource, 47});
    return 0;
}

RCPtr<LLibrarianZirazosPanel> LLibrarianPanel::GetPresetsTab() const
{
    if (!m_tabControl)
        return {};
    // The cast gives null for a page of another type, so callers need to test only the returned
    // pointer.
    return RCPtr<LLibrarianZirazosPanel>(dynamic_cast<LLibrarianZirazosPanel*>(m_tabControl->GetPage(Text(kPresetsPageName)).Get()));
}

bool LLibrarianPanel::MayClose() const
{
    if (!m_tabControl)
        return true;
    auto* packs = dynamic_cast<LLibraryPacksPanel*>(m_tabControl->GetPage(Text(kPacksPageName)).Get());
    // Without a packs tab there are no pack edits to lose, so closing is allowed.
    return packs == nullptr || packs->MayLeaveShownPack();
}

LLibrarianPanel::Selection LLibrarianPanel::GetSelectedZirazos(Selection& entries) const
{
    if (const RCPtr<LLibrarianZirazosPanel> presets = GetPresetsTab())
        return presets->GetSelectedZirazos(entries);
    // Cleared so that a caller who reuses its array does not keep the entries of an earlier call.
    entries = Selection();
    return entries;
}

HRESULT LLibrarianPanel::SelectFirstZirazo(bool load)
{
    const RCPtr<LLibrarianZirazosPanel> presets = GetPresetsTab();
    return presets ? presets->SelectFirstZirazo(load) : E_FAIL;
}

HRESULT LLibrarianPanel::SelectPreviousZirazo(bool load)
{
    const RCPtr<LLibrarianZirazosPanel> presets = GetPresetsTab();
    return presets ? presets->SelectPreviousZirazo(load) : E_FAIL;
}

HRESULT LLibrarianPanel::SelectNextZirazo(bool load)
{
    const RCPtr<LLibrarianZirazosPanel> presets = GetPresetsTab();
    return presets ? presets->SelectNextZirazo(load) : E_FAIL;
}

} // namespace KX
