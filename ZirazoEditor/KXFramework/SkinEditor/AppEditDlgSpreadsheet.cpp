// The application editor's localisation spreadsheet commands: "Export String Tables..." writes
// every string table of the working copy into a UTF-8 sheet, "Import String Tables..." takes the
// translated texts back from the UTF-16 sheet a spreadsheet program saved. The file dialogs open
// in the user's documents folder; a file that cannot be written or read, and a sheet whose
// language columns cannot be read, are shown in a message box.

#include "KXFramework/SkinEditor/AppEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/Controls/FileDialog.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/SkinEditor/LocalizationSheet.h"
#include "KXFramework/Utilities/Storage/KXFile.h"

#include <vector>

namespace KX {

namespace {

constexpr char16_t kExportingMessage[] = u"Exporting String Tables...";
constexpr char16_t kImportingMessage[] = u"Importing String Tables...";

bool IsCommand(const RCPtr<LNotification>& notification, const char16_t* name)
{
    return notification && WideString(notification->GetName().GetConstBuffer()) == WideString(name);
}

void ShowError(const WideString& text, const char16_t* caption)
{
    if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp())
        app->ShowMessageBox(text, WideString(caption), Platform::MessageBoxType::kIconError);
}

RCPtr<LFileDialog> SpreadsheetFileDialog()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return RCPtr<LFileDialog>(
        new LFileDialog(app != nullptr ? app->GetFolder(LAppEditDlg::kSpreadsheetFolder) : WideString()));
}

} // namespace

int LAppEditDlg::OnExportStringTables(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!IsCommand(notification, NID_MENU_GOTO_STRING_TABLE_EDITOR))
        return 0;
    const RCPtr<LFileDialog> chooser = SpreadsheetFileDialog();
    if (Failed(chooser->ShowSaveDialog(WideString(kExportFilter), WideString(kExportExtension), WideString(kExportTitle),
                                       -1)))
        return 1;
    ExportStringTables(chooser->GetFilePath());
    return 1;
}

HRESULT LAppEditDlg::ExportStringTables(const WideString& path)
{
    if (!m_workingDescriptor)
        return E_FAIL;
    const WaitCursor wait{WideString(kExportingMessage)};
    WideString error;
    const HRESULT result = ExportLocalizationSheet(*m_workingDescriptor, path, error);
    if (Failed(result))
        ShowError(error, kExportTitle);
    return result;
}

int LAppEditDlg::OnImportStringTables(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!IsCommand(notification, NID_MENU_IMPORT_STRING_TABLES) || !m_workingDescriptor)
        return 0;
    // One identifier owning two different tables leaves no single table to fill.
    StringTableMap tables;
    if (m_workingDescriptor->CollectStringTables(tables, false) > 0)
        return 1;
    const RCPtr<LFileDialog> chooser = SpreadsheetFileDialog();
    if (Failed(chooser->ShowOpenDialog(WideString(kImportFilter), WideString(kImportExtension), WideString(kImportTitle),
                                       false)))
        return 1;
    ImportStringTables(chooser->GetFilePath());
    return 1;
}

HRESULT LAppEditDlg::ImportStringTables(const WideString& path)
{
    if (!m_workingDescriptor)
        return E_FAIL;
    const WaitCursor wait{WideString(kImportingMessage)};
    StringTableMap tables;
    if (m_workingDescriptor->CollectStringTables(tables, false) > 0)
        return S_FALSE;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowError(WideString(u"The localization spreadsheet ") + path + WideString(u" could not be opened or read."),
                  kImportTitle);
        return E_FAIL;
    }
    LocalizationImport imported;
    if (Failed(ImportLocalizationSheet(bytes, m_workingDescriptor->GetName(), tables, imported))) {
        ShowError(imported.error + WideString(u" Nothing was imported."), kImportTitle);
        return E_FAIL;
    }
    // The tables are shared with the factory's descriptor, so it holds the new texts already.
    if (imported.updated > 0) {
        MarkStringTablesModified();
        UpdateTitle();
    }
    return S_OK;
}

} // namespace KX
