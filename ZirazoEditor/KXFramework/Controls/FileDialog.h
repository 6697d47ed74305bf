#pragma once
// KX::LFileDialog: the open and save dialogs of the program over the system's file chooser. One
// object serves one task (opening a preset, saving one, exporting or importing a pack) once or
// several times: it remembers the folder of the last chosen file as the folder the next dialog
// starts in, collects the paths of multiple selections, and can refuse a saved name longer than
// a limit.
//
// Filters are one text with "|" between the parts: a description, its pattern, the next
// description, its pattern, and so on ("Presets (*.syx)|*.syx|All Files (*.*)|*.*").

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Platform/Processes/FileChooser.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KX {

class LFileDialog : public LRefCountedObject {
public:
    // The name a save proposes when the caller gives none.
    static constexpr char16_t kUntitled[] = u"Untitled";
    static constexpr char16_t kNameTooLongText[] = u"The file length is larger than the maximum limit of %d characters ";
    static constexpr char16_t kNameTooLongCaption[] = u"File Save Error";

    explicit LFileDialog(const WideString& initialFolder);

    // S_OK when a file (or with multiSelect, files) was chosen; E_FAIL when the dialog was
    // cancelled or the chooser is missing or failed. Once asked for, multiple selection stays
    // allowed for the later opens of this object.
    HRESULT ShowOpenDialog(const WideString& filter, const WideString& defaultExtension, const WideString& title,
                           bool multiSelect);
    // S_OK when a name was chosen and accepted; E_FAIL when cancelled, failed, or longer than
    // maxNameLength characters (after a message box saying so); E_INVALIDARG for a limit of 0.
    // A negative limit is no limit. A name chosen without an extension gets defaultExtension.
    HRESULT ShowSaveDialog(const WideString& filter, const WideString& defaultExtension, const WideString& title,
                           const WideString& defaultFileName, int32_t maxNameLength);
    HRESULT ShowSaveDialog(const WideString& filter, const WideString& defaultExtension, const WideString& title,
                           int32_t maxNameLength);

    // The chosen file of the last call; after a multiple selection of several files, their folder.
    WideString GetFilePath() const { return m_path; }
    // The folder of the last chosen file, or the initial folder.
    const WideString& GetFolder() const noexcept { return m_folder; }
    // The full paths chosen by multiple-selection opens, in the chooser's order; never emptied
    // by the dialog (a caller that opens several times empties it itself).
    WideStringArray& GetPaths() noexcept { return m_paths; }

    // The "|"-separated filter text as description and pattern pairs; a last description
    // without a pattern is dropped.
    static std::vector<Platform::FileChooserFilter> ParseFilter(const WideString& filter);

protected:
    ~LFileDialog() override = default;

private:
    // Where the chooser starts: the remembered folder, with the proposed name for a save.
    std::string InitialPath(const WideString& name) const;
    void TakeOpenedPaths(const std::vector<WideString>& chosen, bool multiSelect);
    bool AcceptsNameLength(int32_t maxNameLength) const;

    WideString m_path;
    WideString m_folder;
    WideStringArray m_paths;
    bool m_multipleAllowed = false;
};

} // namespace KX
