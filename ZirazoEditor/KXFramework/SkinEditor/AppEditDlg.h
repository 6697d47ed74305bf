#pragma once
// KX::LAppEditDlg ("Framework.Skinning.DialogAppSkinEditor"): the application descriptor editor,
// the entry of the in-application skin editor. A modeless top-level window, at most one per
// process, that edits a working copy of the control factory's application descriptor: the
// application name, the skins and, for the selected skin, its font, string table and top-level
// children. Every edit is handed to the factory at once; the running skin is re-activated only
// while the selected skin is the running one. The title carries "(*)" while the working copy
// differs from the copy taken at opening and after each write of the skin files; closing asks
// "Save Changes" then. Skin files are written only by WriteSkinFiles.
//
// The main menu's second entry holds, as its second item, the go-to-child menu: one item per
// top-level child of the selected skin, rebuilt whenever a skin is shown. Going to a child opens
// the control editor on the live window of that name while the selected skin is the running one,
// else on the child's descriptor.
//
// The skins list and the children list are panels of their own classes, reached by child name;
// the dialog talks to them through AppEditorPanelCalls, which those panels' classes install.

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include <functional>

namespace KX {

inline constexpr WideChar NID_APP_EDITS_EXPORTED[] = u"NID_APP_EDITS_EXPORTED";
inline constexpr WideChar NID_MENU_GOTO_STRING_TABLE_EDITOR[] = u"NID_MENU_GOTO_STRING_TABLE_EDITOR";
inline constexpr WideChar NID_MENU_IMPORT_STRING_TABLES[] = u"NID_MENU_IMPORT_STRING_TABLES";
inline constexpr WideChar NID_MENU_FILE_EXPORT[] = u"NID_MENU_FILE_EXPORT";
inline constexpr WideChar NID_MENU_GOTO_CHILD_APP[] = u"NID_MENU_GOTO_CHILD";
inline constexpr WideChar NID_MENU_GOTO_CONTROL[] = u"NID_MENU_GOTO_CONTROL";

// What the dialog asks of its skins panel and its children panel. An empty call does nothing
// (and answers no skin, index -1).
struct AppEditorPanelCalls {
    // Lists the descriptor's skins and selects the running one without announcing it.
    std::function<HRESULT(LControl& skinsPanel, const RCPtr<LApplicationDescriptor>& descriptor)> setSkinList;
    std::function<RCPtr<LAppSkin>(LControl& skinsPanel)> selectedSkin;
    std::function<int32_t(LControl& skinsPanel)> selectedIndex;
    // Shows the skin's top-level sub-controls.
    std::function<HRESULT(LControl& childrenPanel, const RCPtr<LAppSkin>& skin)> setChildrenSkin;
};

class LAppEditDlg : public LViewWithHandler<LAppEditDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.DialogAppSkinEditor";
    static constexpr char16_t kDescriptorName[] = u"dialogAppSkinEditor";
    static constexpr char16_t kTitlePrefix[] = u"Edit Application: ";
    static constexpr char16_t kUnsavedMark[] = u"(*)";
    static constexpr char16_t kSaveQuestion[] =
        u"The Appplication Descriptor has unsaved changes. Would you like to save ?";
    static constexpr char16_t kSaveCaption[] = u"Save Changes";
    static constexpr char16_t kWriteFailedCaption[] = u"Writing Skin Files";
    static constexpr char16_t kExportTitle[] = u"Save Localization Spreadsheet";
    static constexpr char16_t kExportFilter[] = u"Tab Separated Values UTF-8 (*.ts8)|*.ts8|All Files (*.*)|*.*";
    static constexpr char16_t kExportExtension[] = u".ts8";
    static constexpr char16_t kImportTitle[] = u"Load Localization Spreadsheet";
    static constexpr char16_t kImportFilter[] =
        u"Tab Separated Values Unicode (*.txt)|*.txt|All Files (*.*)|*.*";
    static constexpr char16_t kImportExtension[] = u".txt";
    // The folder the spreadsheet dialogs open in: the user's documents.
    static constexpr int32_t kSpreadsheetFolder = 4;

    LAppEditDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Opens the editor, or shows the open one and brings it to the top; null when no dialog was made.
    static RCPtr<LAppEditDlg> ShowDialog();
    // The open editor; null when none is.
    static RCPtr<LAppEditDlg> GetOpenEditor();
    // Installs the calls to the skins and children panels; an empty table puts the shipped ones back.
    static void SetPanelCalls(const AppEditorPanelCalls& calls);

    HRESULT Initialize() override;
    HRESULT RegisterNotifications() override;

    // Ends the dialog through its closing question; false when the closing was refused (the
    // application asks this at its exit).
    bool TryClose();
    // Loads the skin into the panels.
    void ShowSkin(const RCPtr<LAppSkin>& skin);
    void UpdateTitle();
    void TakeSnapshot();
    // Writes the factory's descriptor and the generated sources. S_OK, or the first failure,
    // which a message box naming the skin source folder has shown; a failure keeps the snapshot.
    HRESULT WriteFiles();
    bool HasUnsavedChanges() const;
    // An import changed texts of the shared string tables.
    void MarkStringTablesModified() { m_stringTablesModified = true; }

    const RCPtr<LApplicationDescriptor>& GetWorkingDescriptor() const noexcept { return m_workingDescriptor; }
    bool IsSelectedSkinRunning() const noexcept { return m_selectedSkinIsRunning; }
    WideString GetTitle() const;

    int OnAppNameValidating(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnDescriptorValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnSkinSelectionChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnSkinFontChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnFileExport(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    // The localisation spreadsheet: every string table out to a UTF-8 sheet, and the translated
    // texts back from the sheet a spreadsheet program saved as UTF-16.
    int OnExportStringTables(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnImportStringTables(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    // The two without their file dialogs: S_OK, or E_FAIL after a message box saying why.
    HRESULT ExportStringTables(const WideString& path);
    HRESULT ImportStringTables(const WideString& path);

    // Opens the control editor on the selected skin's top-level child of that name: its live
    // window while the selected skin is running and one of the application's windows has that
    // name, else its descriptor, after showing a new window made from it when createWindow is
    // set. Null when no editor was opened (no selected skin, no child of that name).
    RCPtr<LControlEditDlg> OpenChildControlEditor(const WideString& childName, bool createWindow);
    // NID_MENU_GOTO_CHILD from the go-to-child menu: the child at the activated item's index.
    int OnGotoChild(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    // The spreadsheet export is always enabled, go-to-child while the selected skin has children;
    // every other command keeps the state the menu gave it. 0.
    HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t index, const Text& name,
        MenuItemInfo& info) override;
    // The names of the shown skin's top-level children, in the skin's order (the go-to-child items).
    const StringArrayT<char16_t, char>& GetChildNames() const noexcept { return m_childNames; }

protected:
    ~LAppEditDlg() override;
    HRESULT ReleaseInternalReferences() override;
    void OnDialogClosed() override;

private:
    void ForgetOpenEditor();
    void Load();
    void ApplyWorkingDescriptor();
    // The skin selected in the skins panel; null when none is.
    RCPtr<LAppSkin> SelectedSkin() const;
    // Refills the child names from the skin and answers a copy of the main menu's second entry
    // whose second item lists them; null when the menu has no such item.
    RCPtr<LMenuDescriptor> BuildGoToChildMenu(const LAppSkin& skin);

    RCPtr<LMainMenu> m_mainMenu;
    RCPtr<LFontSelectionPanel> m_panelFont;
    RCPtr<LControlEditStringPropertyPanel> m_panelStringTable;
    RCPtr<LControl> m_panelAppChildren;
    RCPtr<LControl> m_panelSkins;
    RCPtr<LTextBox> m_appNameBox;
    StringArrayT<char16_t, char> m_childNames;
    RCPtr<LApplicationDescriptor> m_workingDescriptor;
    RCPtr<LApplicationDescriptor> m_savedDescriptor;
    bool m_selectedSkinIsRunning = false;
    bool m_stringTablesModified = false;
    bool m_updating = false;
    bool m_isOpenEditor = false;
};

// The application skin "Framework.Skinning" of the factory's descriptor; null when there is none.
RCPtr<LAppSkin> GetSkinningDescriptor();
// A working copy: same name, locales, language and font; each skin with its name, a copy of its
// font, copies of its top-level descriptors and the same string table object. Null for null.
RCPtr<LApplicationDescriptor> CloneApplicationDescriptor(const RCPtr<LApplicationDescriptor>& source);
// Writes the skin files through the open editor: E_FAIL when none is open, else its result.
HRESULT WriteSkinFiles();

} // namespace KX
