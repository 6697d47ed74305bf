/*
 * Joins the packs list, the pack editor, the preset browser and the toolbar of one tab. A
 * selection in the list decides which pack the editor shows, and the toolbar's duplicate, export
 * and remove act on that selection. Before the editor's pack is replaced, the player is asked
 * about unsaved edits: MayLeaveShownPack asks ahead of an action that adds a pack,
 * MayShowSelectedPack after the list has already moved. The packs themselves live in the shared
 * pack library, which is fetched at each use.
 */
#include "Panel/UI/Librarian/LibraryPacksPanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/FileDialog.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackArchive.h"
#include "Panel/Engine/Librarian/PackSlots.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/EditorSectionPanel.h"
#include "Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/LibrariesListPanel.h"
#include "Panel/UI/Librarian/LibraryPackEditPanel.h"
#include "Panel/UI/Librarian/LibraryPackArchiveImport.h"
#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LLibraryPacksPanel::Initialize";
constexpr char kSource[] = "LibraryPacksPanel";

// May be empty, so each caller checks the result before using it.
RCPtr<LZirazoPackLibrary> Packs() { return LibrarianLibraries::GetPackLibrary(); }

// The file dialog of the packs tab's export and import, opening in the library's documents
// folder, where the player keeps what the librarian writes, rather than wherever the program was
// started from.
RCPtr<LFileDialog> MakePackFileDialog(IApplicationServices& services)
{
    return RCPtr<LFileDialog>(new LFileDialog(services.GetFolder(IApplicationServices::kDocumentsProductFolder)));
}

// The device view's child that builds a pack from the instrument.
constexpr char16_t kBuildPackPanelName[] = u"createLibraryPackFromDevicePanel";

// The save dialog appends this to a name typed without an extension.
constexpr WideChar kSaveExtension[] = u"zip";

} // namespace

HRESULT LLibraryPacksPanel::Initialize()
{
    m_services = &TakeServices(*this, kInitialize);
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // Must come before the registrations here and in SetUpAddLibraryMenu, which uses m_handler
    // without a check.
    CreateHandler();
    m_packsList = RequireChild<LControl>(*this, u"libariesListPanel", {kInitialize, kSource, 45});
    m_packEditor = RequireChild<LControl>(*this, u"libaryEditPanel", {kInitialize, kSource, 46});
    m_browser = RequireChild<LControl>(*this, u"presetsBrowserPanel", {kInitialize, kSource, 47});
    // Found before the menu and the buttons, which are looked up as children of the toolbar and
    // not of this panel.
    m_toolbar = RequireChild<LPanel>(*this, u"toolBarPanel", {kInitialize, kSource, 48});
    m_addMenu = RequireChild<LComboMenu>(*m_toolbar, u"addLibraryComboMenu", {kInitialize, kSource, 51});
    m_exportButton = RequireChild<LButton>(*m_toolbar, u"exportLibraryPackButton", {kInitialize, kSource, 52});
    m_importButton = RequireChild<LButton>(*m_toolbar, u"importLibraryPackButton", {kInitialize, kSource, 53});
    m_duplicateButton = RequireChild<LButton>(*m_toolbar, u"duplicateLibraryPackButton", {kInitialize, kSource, 54});
    m_removeButton = RequireChild<LButton>(*m_toolbar, u"removeLibraryPackButton", {kInitialize, kSource, 55});
    Listen(m_packsList, NID_SELECTION_CHANGE, &LLibraryPacksPanel::OnPackSelectionChanged);
    Listen(m_exportButton, NID_LEFT_CLICK, &LLibraryPacksPanel::ExportSelectedPack);
    Listen(m_importButton, NID_LEFT_CLICK, &LLibraryPacksPanel::ImportPack);
    Listen(m_duplicateButton, NID_LEFT_CLICK, &LLibraryPacksPanel::DuplicateSelectedPack);
    Listen(m_removeButton, NID_LEFT_CLICK, &LLibraryPacksPanel::RemoveSelectedPack);
    // The packs list is made first and may hold a selection already (its first pack).
    const bool selected = static_cast<bool>(GetSelectedPack());
    // The duplicate button is not switched along with these two; DuplicatePack itself turns down
    // an empty selection.
    m_exportButton->SetEnabled(selected);
    m_removeButton->SetEnabled(selected);
    SetBrowserDragMode();
    SetUpAddLibraryMenu();
    return S_OK;
}

// A chosen item travels as a notification through the root window, which is both the menu's
// receiver and the distributor listened to here. Without a root window the menu is still filled,
// but no handler is registered for its items. The method also gives the editor its first pack, so
// the child controls must have been found before it runs.
int32_t LLibraryPacksPanel::SetUpAddLibraryMenu()
{
    const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    // The second string of an item is the notification name by which OnAddLibraryMenuItem tells
    // the choices apart; it has to match the name registered below.
    menu->InsertMenuItem(0, RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(
        WideString(u"Build From Device Zirazos"), WideString(NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ), true, false, false)));
    menu->InsertMenuItem(1, RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(
        WideString(u"New From Init Zirazos"), WideString(NID_ADD_NEW_INIT_LIBRARY_REQ), true, false, false)));
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (const RCPtr<LPopupMenu> popup = m_addMenu ? m_addMenu->GetPopupMenu() : RCPtr<LPopupMenu>()) {
        popup->SetMenuDescriptor(menu);
        if (window)
            popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    }
    if (window) {
        m_handler->RegisterNotification(&LLibraryPacksPanel::OnAddLibraryMenuItem,
                                        RCPtr<LNotificationDistributor>(window.Get()), NID_ADD_NEW_INIT_LIBRARY_REQ, 0);
        m_handler->RegisterNotification(&LLibraryPacksPanel::OnAddLibraryMenuItem, RCPtr<LNotificationDistributor>(window.Get()),
                                        NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ, 0);
    }
    const RCPtr<LZirazoPackLibrary> packs = Packs();
    // Shows the library's first pack whatever the list has selected, or empties the editor when
    // there is none. No question is needed, as the player has not edited anything yet.
    ShowPack(packs && packs->GetCount() > 0 ? packs->GetAt(0) : RCPtr<Entry>());
    return 0;
}

int LLibraryPacksPanel::OnAddLibraryMenuItem(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    // The question comes only before what will add a pack: a build while the instrument is not
    // connected does nothing, so it asks nothing.
    if (notification->GetName() == WideString(NID_ADD_NEW_INIT_LIBRARY_REQ)) {
        if (MayLeaveShownPack())
            AddNewInitPack();
    } else if (notification->GetName() == WideString(NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ)) {
        // The connection is tested first, so that no question appears for a build that cannot
        // start. CreatePackFromDevice tests it again after the question has been answered.
        if (IsDeviceConnected() && MayLeaveShownPack())
            CreatePackFromDevice();
    }
    return 1;
}

int LLibraryPacksPanel::OnPackSelectionChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<Entry> pack = GetSelectedPack();
    // On a refusal the list has been set back to the editor's pack, so the editor and the buttons
    // are left as they were.
    if (!MayShowSelectedPack(pack))
        return 0;
    ShowPack(pack);
    m_removeButton->SetEnabled(static_cast<bool>(pack));
    m_exportButton->SetEnabled(static_cast<bool>(pack));
    return 0;
}

int LLibraryPacksPanel::DuplicateSelectedPack(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The selection is read only after the question, so the copy is made from the pack as the
    // answer left it.
    if (MayLeaveShownPack())
        DuplicatePack(GetSelectedPack());
    return 1;
}

// Unsaved edits are not asked about: the export is given the stored pack's name, and what the
// editor shows plays no part in it.
int LLibraryPacksPanel::ExportSelectedPack(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    ExportPack(GetSelectedPack());
    return 1;
}

int LLibraryPacksPanel::RemoveSelectedPack(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    RemovePack(GetSelectedPack());
    return 1;
}

int LLibraryPacksPanel::ImportPack(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LFileDialog> dialog = MakePackFileDialog(*m_services);
    // A cancelled chooser ends here too, without a message.
    if (Failed(dialog->ShowOpenDialog(WideString(kPackArchiveFilter), WideString(kPackArchiveExtension),
                                      WideString(kPackArchiveDialogTitle), false)))
        return 1;
    // The shown pack's edits are asked about once the archive is known to hold a pack: a cancelled
    // chooser or a refused file replaces nothing.
    ImportLibraryPackArchive(*m_services, dialog->GetFilePath(), [this] { return MayLeaveShownPack(); });
    // The outcome of the import is not looked at, because the import has already told the player
    // through its own messages.
    return 1;
}

// Each slot gets the name of the preset at position 0: if that is "Init", all kPackZirazoCount
// slots name "Init". With an empty preset library there is no name to give, so no pack is made.
int32_t LLibraryPacksPanel::AddNewInitPack()
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    if (!zirazos || zirazos->GetCount() == 0)
        return E_FAIL;
    const WideString init = zirazos->GetAt(0)->GetName();
    WideStringArray names;
    for (uint32_t slot = 0; slot < kPackZirazoCount; ++slot)
        names.Add(init);
    return AddPackWithUniqueName(WideString(kNewInitPackName), WideString(kNewInitPackAuthor), names);
}

// The base name is tried first, then the format with 1, 2 and so on. With the format "New Device
// Pack %d", if the base and "New Device Pack 1" are taken, the result is "New Device Pack 2". The
// format must contain the number; otherwise every candidate would be the same and the loop could
// not end. Without a library the base counts as free.
WideString LLibraryPacksPanel::FreePackName(const WideString& base, const WideChar* format)
{
    const RCPtr<LZirazoPackLibrary> packs = Packs();
    if (!packs || packs->FindEntryByName(base) < 0)
        return base;
    for (int32_t n = 1;; ++n) {
        const WideString candidate = WideString::Format(format, n);
        if (packs->FindEntryByName(candidate) < 0)
            return candidate;
    }
}

// Returns the name handed to the build, or an empty one when the instrument is not connected. The
// name is only chosen here and not reserved: nothing enters the pack library in this method.
WideString LLibraryPacksPanel::CreatePackFromDevice()
{
    if (!IsDeviceConnected())
        return WideString();
    const WideString name = FreePackName(WideString(kNewDevicePackName), u"New Device Pack %d");
    StartBuildFromDevice(name);
    return name;
}

bool LLibraryPacksPanel::IsDeviceConnected()
{
    LRootModuleEngine* engine = FindEngine(*this);
    // A panel that finds no engine counts as not connected.
    return engine != nullptr && engine->GetConnectionState() == LRootModuleEngine::Connected;
}

int32_t LLibraryPacksPanel::AddPackWithUniqueName(const WideString& name, const WideString& author, const IArray<WideString>& names)
{
    const RCPtr<LZirazoPackLibrary> packs = Packs();
    return packs ? packs->AddPackWithUniqueName(name, author, names) : E_FAIL;
}

// The pack's own name is passed on although it is taken; finding a free one is left to the
// library's AddPackWithUniqueName.
int32_t LLibraryPacksPanel::DuplicatePack(const RCPtr<Entry>& pack)
{
    if (!pack || !pack->GetDescriptor())
        return E_FAIL;
    return AddPackWithUniqueName(pack->GetName(), pack->GetDescriptor()->GetAuthor(), pack->GetDescriptor()->GetZirazoNames());
}

// The slots are checked before the file dialog opens. The result is E_FAIL for no pack or a
// refused one and S_FALSE when the dialog gives no file; otherwise it is the result of the export.
// S_FALSE is not a failure to Failed(), so a caller has to test for it by itself.
int32_t LLibraryPacksPanel::ExportPack(const RCPtr<Entry>& pack)
{
    if (!pack)
        return E_FAIL;
    if (RefuseExportOfMissingZirazos(*pack))
        return E_FAIL;
    const RCPtr<LFileDialog> dialog = MakePackFileDialog(*m_services);
    // The archive is proposed under the pack's name.
    const WideString proposed = MakeValidFileName(pack->GetName()) + WideString(u".") + WideString(kSaveExtension);
    if (Failed(dialog->ShowSaveDialog(WideString(kPackArchiveFilter), WideString(kSaveExtension),
                                      WideString(kPackArchiveDialogTitle), proposed, -1)))
        return S_FALSE;
    const HRESULT exported = ExportLibraryPackArchive(pack->GetName(), dialog->GetFilePath());
    if (Failed(exported))
        ShowLibrarianMessage(*m_services, u"There was an error exporting the Library.", u"Error Exporting Library", Platform::MessageBoxType::kIconError);
    return exported;
}

// True means the player has already been told and the export must stop. Without a preset library
// or a descriptor the slots cannot be checked, so the export is not refused here.
bool LLibraryPacksPanel::RefuseExportOfMissingZirazos(const Entry& pack)
{
    const RCPtr<LZirazoLibrary> zirazos = LibrarianLibraries::GetZirazoLibrary();
    const ConstRCPtr<LPackDescriptor> descriptor = pack.GetDescriptor();
    if (!zirazos || !descriptor)
        return false;
    const std::vector<MissingPackSlot> missing = PackSlots::FindMissing(descriptor->GetZirazoNames(), *zirazos);
    if (missing.empty())
        return false;
    // An archive carries every preset its pack names; one it cannot carry is named before a file
    // is chosen for nothing.
    const WideString text = WideString::Format(u"The Library %s was not exported: these slots name Zirazos the library "
                                               u"does not hold:",
                                               pack.GetName().GetConstBuffer())
                            + PackSlots::DescribeMissing(missing)
                            + WideString(u"\n\nPut presets into these slots and save the Library, then export it again.");
    ShowLibrarianMessage(*m_services, text, u"Error Exporting Library", Platform::MessageBoxType::kIconError);
    return true;
}

int32_t LLibraryPacksPanel::RemovePack(const RCPtr<Entry>& pack)
{
    const RCPtr<LZirazoPackLibrary> packs = Packs();
    if (!pack || !packs)
        return E_FAIL;
    const WideString question =
        WideString::Format(u"Are you sure you would like to remove the Library: %s", pack->GetName().GetConstBuffer());
    // Only a Yes removes the pack; S_FALSE tells the caller that the player declined.
    if (ShowLibrarianMessage(*m_services, question, u"Remove From Library", Platform::MessageBoxType::kYesNo) != Platform::MessageBoxResult::kYes)
        return S_FALSE;
    // RemoveEntry hands the removed descriptor back through this reference, and it is let go when
    // the method returns. Once the pack is out of the library HasUnsavedEdits is false, so a later
    // change of selection does not ask about its edits.
    RCPtr<LPackDescriptor> removed;
    return packs->RemoveEntry(pack->GetName(), removed);
}

// The packs list, the pack editor and the browser are reached through their classes; a stand-in
// of another class under their names selects nothing, shows nothing and drags nothing.
RCPtr<LLibraryPacksPanel::Entry> LLibraryPacksPanel::GetSelectedPack()
{
    LLibrariesListPanel* list = dynamic_cast<LLibrariesListPanel*>(m_packsList.Get());
    return list != nullptr ? list->GetSelectedEntry() : RCPtr<Entry>();
}

// Replaces what the editor holds without asking; a caller that could meet unsaved edits has to ask
// first, as OnPackSelectionChanged does.
void LLibraryPacksPanel::ShowPack(const RCPtr<Entry>& pack)
{
    if (LLibraryPackEditPanel* editor = dynamic_cast<LLibraryPackEditPanel*>(m_packEditor.Get()))
        editor->SetEntry(pack);
}

// For actions that will add a pack, asked while the list still has its old selection. False means
// the player wants to stay, and the action must not go on.
bool LLibraryPacksPanel::MayLeaveShownPack()
{
    LLibraryPackEditPanel* editor = dynamic_cast<LLibraryPackEditPanel*>(m_packEditor.Get());
    if (!editor || !editor->HasUnsavedEdits())
        return true;
    if (!editor->ResolveUnsavedEdits())
        return false;
    // The edits are saved or let go: the pack is shown as the library holds it, so that the new
    // pack's selection finds nothing left to ask about.
    editor->SetEntry(editor->GetEntry());
    return true;
}

// Asked when the list has already moved to the given pack. With edited pack A on show and B
// selected, Yes or No returns true and the caller shows B; Cancel selects A in the list again and
// returns false. If the given pack is A itself, no question is asked and the edits stay.
bool LLibraryPacksPanel::MayShowSelectedPack(const RCPtr<Entry>& pack)
{
    LLibraryPackEditPanel* editor = dynamic_cast<LLibraryPackEditPanel*>(m_packEditor.Get());
    if (!editor || !editor->HasUnsavedEdits())
        return true;
    // Showing the shown pack again would only drop its edits.
    if (editor->GetEntry().Get() != pack.Get() && editor->ResolveUnsavedEdits())
        return true;
    // The selection goes back to the pack the editor still shows, so that the toolbar's actions
    // and the editor mean the same pack.
    if (LLibrariesListPanel* list = dynamic_cast<LLibrariesListPanel*>(m_packsList.Get()))
        list->SelectEntryQuietly(editor->GetEntry().Get());
    return false;
}

void LLibraryPacksPanel::SetBrowserDragMode()
{
    if (LZirazoBrowserPanel* browser = dynamic_cast<LZirazoBrowserPanel*>(m_browser.Get()))
        browser->SetPersonality(LZirazoBrowserPanel::kDragToSlots);
}

// The build panel is a child of the device view, which holds the librarian and so this tab: the
// nearest ancestor with a child of that name and class holds it.
void LLibraryPacksPanel::StartBuildFromDevice(const WideString& packName)
{
    // A child with the right name but another class does not end the walk. If no ancestor has the
    // build panel, nothing is started.
    for (LControl* holder = GetParent(); holder != nullptr; holder = holder->GetParent()) {
        const RCPtr<LControl> child = holder->GetChildControl(Text(kBuildPackPanelName));
        if (LCreateLibraryPackFromDevicePanel* build = dynamic_cast<LCreateLibraryPackFromDevicePanel*>(child.Get())) {
            build->Start(packName);
            return;
        }
    }
}

} // namespace KX
