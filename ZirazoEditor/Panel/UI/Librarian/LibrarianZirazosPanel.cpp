/*
 * Joins the preset browser to the entry editor. A selection change in the browser is copied into
 * the editor, and the Delete key is passed to the editor's remove operation. The stepping methods
 * move the browser's selection first and then, on request, have the editor load what was reached.
 * Dropped files are checked by QueryDropFiles and imported by ImportFiles, both through the
 * services taken in Initialize.
 */
#include "Panel/UI/Librarian/LibrarianZirazosPanel.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/System/ClipBoard.h"
#include "Panel/Engine/ApplicationServices.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/UI/Librarian/ZirazoFileDrop.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LLibrarianZirazosPanel::Initialize";
constexpr char kSource[] = "LibrarianZirazosPanel";

// Used by both the drop query and the import, so the two see the same paths in the same order.
std::vector<WideString> PathsOf(const WideStringArray& files)
{
    std::vector<WideString> paths;
    for (uint32_t i = 0; i < files.GetCount(); ++i)
        paths.push_back(*files.GetAt(i));
    return paths;
}

} // namespace

HRESULT LLibrarianZirazosPanel::Initialize()
{
    // Must be set before files can be dropped: QueryDropFiles and ImportFiles use the pointer
    // without testing it.
    m_services = &TakeServices(*this, kInitialize);
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_browser = RequireChild<LZirazoBrowserPanel>(*this, u"presetsBrowserPanel", {kInitialize, kSource, 38});
    m_editor = RequireChild<LLibraryZirazoEntryEditorPanel>(*this, u"zirazoEditPanel", {kInitialize, kSource, 39});
    m_handler->RegisterNotification(&LLibrarianZirazosPanel::OnBrowserSelectionChanged,
                                    RCPtr<LNotificationDistributor>(m_browser.Get()), NID_SELECTION_CHANGE, 0);
    m_handler->RegisterNotification(&LLibrarianZirazosPanel::OnBrowserDeleteKey,
                                    RCPtr<LNotificationDistributor>(m_browser.Get()), NID_EDIT_DELETE_REQ, 0);
    m_browser->SetPersonality(LZirazoBrowserPanel::kLoadOnDoubleClick);
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    // The editor starts with the entry at position 0 of the library, without waiting for a
    // selection change. When there is no library, the list still holds one element, a null entry,
    // and is not empty.
    LLibraryZirazoEntryEditorPanel::Entries first;
    first.push_back(library ? ConstRCPtr<LZirazoLibrary::Entry>(library->GetAt(0)) : ConstRCPtr<LZirazoLibrary::Entry>());
    m_editor->SetEntries(first);
    return 0;
}

int LLibrarianZirazosPanel::OnBrowserSelectionChanged(const RCPtr<LNotificationDistributor>&,
                                                      const RCPtr<LNotification>& notification)
{
    if (!notification || notification->GetName() != WideString(NID_SELECTION_CHANGE) || !m_editor)
        return 0;
    // A payload of another type gives null here, and the editor then keeps the entries it has.
    const auto* selection = dynamic_cast<const LZirazoBrowserPanel::SelectionPayload*>(notification->GetPayload().Get());
    if (!selection)
        return 0;
    LLibraryZirazoEntryEditorPanel::Entries entries;
    for (uint32_t i = 0; i < selection->GetCount(); ++i)
        entries.push_back(*selection->GetAt(i));
    // Also called for an empty selection, so that the editor does not go on showing entries that
    // are no longer selected.
    m_editor->SetEntries(entries);
    return 0;
}

// Delete on the browser's rows does what the remove button would: only while it can be
// pressed (never for the init preset), and after the same question.
int LLibrarianZirazosPanel::OnBrowserDeleteKey(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // OnRemove is called directly, not through a click, so the button's enabled state has to be
    // tested here. The empty arguments stand for the click's sender and notification.
    if (m_editor && m_editor->GetRemoveButton() && m_editor->GetRemoveButton()->IsEnabled(true))
        m_editor->OnRemove(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
    return 1;
}

LLibrarianZirazosPanel::Selection LLibrarianZirazosPanel::GetSelectedZirazos(Selection& entries) const
{
    entries = m_browser ? m_browser->GetSelectedEntries() : Selection();
    return entries;
}

HRESULT LLibrarianZirazosPanel::AfterSelecting(int32_t result, bool load)
{
    // A negative result means that no row was reached, and nothing is loaded. With load set, a
    // result of 3 is replaced by the result of LoadToEditor, while -1 is returned unchanged;
    // without load, 3 is returned as it is.
    if (result >= 0 && load && m_editor)
        return m_editor->LoadToEditor();
    return result;
}

HRESULT LLibrarianZirazosPanel::SelectFirstZirazo(bool load)
{
    return m_browser ? AfterSelecting(m_browser->SelectFirst(), load) : E_FAIL;
}

HRESULT LLibrarianZirazosPanel::SelectPreviousZirazo(bool load)
{
    return m_browser ? AfterSelecting(m_browser->SelectPrevious(), load) : E_FAIL;
}

HRESULT LLibrarianZirazosPanel::SelectNextZirazo(bool load)
{
    return m_browser ? AfterSelecting(m_browser->SelectNext(), load) : E_FAIL;
}

bool LLibrarianZirazosPanel::QueryDropFiles(const WideStringArray& files)
{
    // Being marked visible is not enough: a panel with no width or no height refuses the drop too.
    const bool shown = GetLayout() && GetLayout()->visible && GetSize().x > 0 && GetSize().y > 0;
    if (!shown)
        return false;
    return CanDropZirazoFiles(PathsOf(files), m_services->GetFolder(IApplicationServices::kZirazosFolder));
}

HRESULT LLibrarianZirazosPanel::DropFiles(const WideStringArray& files)
{
    // 1 is not a failure code as an HRESULT, so an empty drop counts as a success that did
    // nothing.
    if (files.GetCount() == 0)
        return 1;
    return ImportFiles(files);
}

int32_t LLibrarianZirazosPanel::ImportFiles(const WideStringArray& files)
{
    ImportZirazoFiles(*m_services, PathsOf(files));
    return 0;
}

} // namespace KX
