#pragma once
// KX::LLibraryZirazoEntryEditorPanel ("ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazoEditPanel"):
// the editor of one preset entry beside the preset browser. SetupNameTextBox gives every box in
// which a preset name is typed the same rule.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/ZirazoTagsEditorPanel.h"
#include "Panel/UI/ViewWithHandler.h"

#include <vector>

namespace KX {

class IApplicationServices;

// The editor of the entries the browser has selected: with one entry its name, author, date, notes
// and tags, every validated change written to the library at once; the first entry (the init
// preset) keeps its name and author and cannot be removed. Its toolbar adds the live sound as a
// new preset, removes the shown presets after a question, and loads the shown preset.
class LLibraryZirazoEntryEditorPanel : public LViewWithHandler<LLibraryZirazoEntryEditorPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazoEditPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibraryZirazoEntryEditorPanel";
    using Entry = LZirazoLibrary::Entry;
    using Entries = std::vector<ConstRCPtr<Entry>>;

    // The 66 characters a preset name is typed from, in this order: a to z, A to Z, the blank, the
    // digits, "_-'".
    static WideString GetZirazoNameCharacters();
    // At most 24 characters (a longer text is cut), only those of GetZirazoNameCharacters typed.
    // E_INVALIDARG without a text box.
    static HRESULT SetupNameTextBox(const RCPtr<LTextBox>& textBox);

    // "%d.%d.%d": month, day, year.
    static WideString FormatFileDate(const FileDateTime& time);

    LLibraryZirazoEntryEditorPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    void OnIdle() override;

    void SetEntries(const Entries& entries);
    const Entries& GetEntries() const noexcept { return m_entries; }
    // Posts the load request for the first shown entry's file; E_FAIL with none shown.
    HRESULT LoadToEditor();
    // Writes the boxes and tags into the library; only with exactly one entry shown.
    void ApplyEdits();

    int OnNameValidated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnAuthorValidated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnNotesValidated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnTagsChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnAdd(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnRemove(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLoad(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSave(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LTextBox>& GetNameTextBox() const noexcept { return m_nameBox; }
    const RCPtr<LTextBox>& GetAuthorTextBox() const noexcept { return m_authorBox; }
    const RCPtr<LTextBox>& GetDateTextBox() const noexcept { return m_dateBox; }
    const RCPtr<LTextBox>& GetNotesTextBox() const noexcept { return m_notesBox; }
    const RCPtr<LZirazoTagsEditorPanel>& GetTagsEditor() const noexcept { return m_tags; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_removeButton; }
    const RCPtr<LButton>& GetLoadButton() const noexcept { return m_loadButton; }
    const RCPtr<LButton>& GetSaveButton() const noexcept { return m_saveButton; }
    const RCPtr<LButton>& GetAddButton() const noexcept { return m_addButton; }

protected:
    ~LLibraryZirazoEntryEditorPanel() override = default;

private:
    void ClearFields(const WideChar* message);
    // The library's entry at the position becomes the shown one (none past the end).
    void ShowLibraryEntry(int32_t position);
    // The rename dialog for a name another entry has; the shown entry's name comes back when it
    // is cancelled.
    void ResolveNameClash(const WideString& name);
    // A name the library refused: the shown entry's name back in the box, a clash with another
    // entry told.
    void RefuseName(const WideString& name);
    // The boxes and tags show the entry of that name as the library keeps it (none when gone).
    void ShowStoredEntry(const WideString& name);
    // An edit of a preset whose file went from the folder (deleted by hand): the real cause.
    void TellZirazoFileMissing(const WideString& name, const WideString& file);
    RCPtr<LZirazoDescriptor> EditedDescriptor(const WideString& filePath) const;
    // The removal question for the shown entries, naming them (the first few of many).
    WideString RemovalQuestion() const;
    static constexpr size_t kNamedInRemovalQuestion = 10;

    RCPtr<LControl> m_toolbar;
    RCPtr<LTextBox> m_nameBox, m_authorBox, m_dateBox, m_notesBox;
    RCPtr<LZirazoTagsEditorPanel> m_tags;
    RCPtr<LButton> m_addButton, m_removeButton, m_loadButton, m_saveButton;
    Entries m_entries;
    bool m_busy = false;
    bool m_focusNameOnIdle = false;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
