#pragma once
// KX::LRenameImportFileDialog ("ZirazoEditor.ImportFileExistsDialog", descriptor
// "dialogImportFileExists"): one preset whose name is taken. In import mode (SetImportFile,
// SetImportDump) the typed name imports the file or dump or overwrites the entry of that name; in rename mode
// (SetRenameEntry) it becomes the entry's new name, overwriting the entry that bore it. The dialog
// does the work itself and ends with 1 when done, 2 when cancelled, 3 after a failure it has
// reported. Neither the init preset nor the entry being renamed can be overwritten.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/TextBox.h"
#include "Panel/UI/ViewWithHandler.h"

#include <vector>

namespace KX {

class IApplicationServices;

class LZirazoLibrary;

inline constexpr WideChar kRenameImportFileDialogName[] = u"dialogImportFileExists";

class LRenameImportFileDialog : public LViewWithHandler<LRenameImportFileDialog, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.ImportFileExistsDialog";
    static constexpr int32_t kFailed = 3;
    // A proposed import name keeps this many characters of the file name.
    static constexpr uint32_t kProposedNameLength = 12;

    LRenameImportFileDialog(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // The services its reports go to, handed by the view that makes it (CreateDialogWithServices);
    // a report without them is a "Runtime Error".
    void HandServices(IApplicationServices& services) noexcept { m_services = &services; }

    // Import mode for the file, proposing its name; the name box's SetText result.
    int32_t SetImportFile(const WideString& path);
    // Import mode for one instrument patch dump held in memory (a bank's dump), proposing name.
    int32_t SetImportDump(const WideString& name, const std::vector<uint8_t>& dump);
    // Rename mode for the entry named previousName, proposing name.
    int32_t SetRenameEntry(const WideString& name, const WideString& previousName);
    // The name imported, overwritten or given; empty until the dialog has done so.
    const WideString& GetName() const noexcept { return m_chosenName; }
    void HideCancelButton();

    int OnNameChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnOK(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnOverwrite(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LTextBox>& GetNameTextBox() const noexcept { return m_nameBox; }
    const RCPtr<LButton>& GetOKButton() const noexcept { return m_okButton; }
    const RCPtr<LButton>& GetOverwriteButton() const noexcept { return m_overwriteButton; }
    const RCPtr<LLabel>& GetLabel() const noexcept { return m_label; }

protected:
    ~LRenameImportFileDialog() override = default;

private:
    // The library position of the typed name, or -1.
    int32_t FindTypedName() const;
    // Whether the entry at that position may be overwritten from here: never the init preset,
    // never the entry being renamed.
    bool MayOverwrite(int32_t index) const;
    // The entry being renamed takes the name of the entry that bears it, which then goes.
    HRESULT ReplaceEntryByRenamed(LZirazoLibrary& library, const WideString& name);
    // Import mode for the file (empty for a dump) with the name proposed, cut to its length.
    int32_t ProposeImportName(const WideString& path, WideString proposed);
    void SetLabelName(const WideString& name);
    void Fail(const WideChar* text, const WideChar* caption);
    void Done(const WideString& name);

    RCPtr<LLabel> m_label;
    RCPtr<LTextBox> m_nameBox;
    RCPtr<LButton> m_okButton;
    RCPtr<LButton> m_overwriteButton;
    WideString m_labelFormat;
    WideString m_filePath;
    // The dump imported in place of a file; empty for a file.
    std::vector<uint8_t> m_dump;
    WideString m_chosenName;
    WideString m_previousName;
    bool m_importMode = true;
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
