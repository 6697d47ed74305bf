#pragma once
// KX::LLibraryPacksPanel ("ZirazoEditor.LibrarianPanel.Libaries"): the packs tab of the librarian.
// A toolbar (the add menu and the import, export, duplicate and remove buttons) over the packs
// list, the pack editor and a preset browser from which presets are dragged into bank slots. It
// creates packs from the init preset or from the instrument, duplicates, exports, imports and
// removes them; the selected pack lives in the packs list, the shown one in the pack editor.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Panel.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class IApplicationServices;

inline constexpr WideChar NID_ADD_NEW_INIT_LIBRARY_REQ[] = u"NID_ADD_NEW_INIT_LIBRARY_REQ";
inline constexpr WideChar NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ[] = u"NID_CREATE_NEW_LIBRARY_FROM_DEVICE_ZIRAZOS_REQ";

class LLibraryPacksPanel : public LViewWithHandler<LLibraryPacksPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibrarianPanel.Libaries";
    static constexpr char kQualifiedClassName[] = "KX::LLibraryPacksPanel";
    static constexpr WideChar kNewInitPackName[] = u"New Init Pack";
    static constexpr WideChar kNewInitPackAuthor[] = u"Unknown";
    static constexpr WideChar kNewDevicePackName[] = u"New Device Pack";
    using Entry = LZirazoPackLibrary::Entry;

    LLibraryPacksPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // Builds the add menu, listens for its two items on the root window and shows the first pack.
    int32_t SetUpAddLibraryMenu();

    int OnAddLibraryMenuItem(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnPackSelectionChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int DuplicateSelectedPack(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int ExportSelectedPack(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int ImportPack(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int RemoveSelectedPack(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // A pack of 256 slots naming the init preset, "New Init Pack" or the next free name after it;
    // E_FAIL without a preset library or an empty one.
    int32_t AddNewInitPack();
    // Only while the instrument is connected: starts the build from the instrument under
    // "New Device Pack", or "New Device Pack %d" with the first free number. The name chosen,
    // empty when nothing was started.
    WideString CreatePackFromDevice();
    // The pack library's AddPackWithUniqueName; E_FAIL without a pack library.
    static int32_t AddPackWithUniqueName(const WideString& name, const WideString& author, const IArray<WideString>& names);

    // Asked before the shown pack goes: a pack added (made from the init preset or the
    // instrument, duplicated or imported) is shown at once, and the window may close. The shown
    // pack's unsaved edits are saved or let go first, as the player answers; false when they stay
    // (Cancel), and then nothing is added or closed.
    bool MayLeaveShownPack();

    // The operations of the buttons for a given pack; nothing happens without one.
    int32_t DuplicatePack(const RCPtr<Entry>& pack);
    // Asks where with the save dialog and writes the archive; a failure is reported.
    int32_t ExportPack(const RCPtr<Entry>& pack);
    // Removes the pack after a Yes to the question.
    int32_t RemovePack(const RCPtr<Entry>& pack);

    // The free name of a new pack: base when no pack has it, else Format(format, n) for the first
    // n = 1, 2, ... that no pack has (letter case aside).
    static WideString FreePackName(const WideString& base, const WideChar* format);

    const RCPtr<LComboMenu>& GetAddMenu() const noexcept { return m_addMenu; }
    const RCPtr<LButton>& GetImportButton() const noexcept { return m_importButton; }
    const RCPtr<LButton>& GetExportButton() const noexcept { return m_exportButton; }
    const RCPtr<LButton>& GetDuplicateButton() const noexcept { return m_duplicateButton; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_removeButton; }

protected:
    ~LLibraryPacksPanel() override = default;

private:
    // The only reach into the packs list, the pack editor, the browser and the build panel.
    // Virtual so that a test can stand in for them.
    virtual RCPtr<Entry> GetSelectedPack();
    virtual void ShowPack(const RCPtr<Entry>& pack);
    // Whether the pack editor may show the newly selected pack: its unsaved edits are saved or
    // let go first, as the player answers. When they stay, so does the packs list's selection.
    virtual bool MayShowSelectedPack(const RCPtr<Entry>& pack);
    virtual void SetBrowserDragMode();
    virtual void StartBuildFromDevice(const WideString& packName);
    // A pack naming presets the library does not hold cannot be exported whole: the slots are
    // named to the player and true is returned.
    bool RefuseExportOfMissingZirazos(const Entry& pack);
    // The engine reports the instrument connected: only then does a build do anything.
    bool IsDeviceConnected();

    RCPtr<LPanel> m_toolbar;
    RCPtr<LControl> m_packsList;
    RCPtr<LControl> m_packEditor;
    RCPtr<LControl> m_browser;
    RCPtr<LComboMenu> m_addMenu;
    RCPtr<LButton> m_importButton;
    RCPtr<LButton> m_exportButton;
    RCPtr<LButton> m_duplicateButton;
    RCPtr<LButton> m_removeButton;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
