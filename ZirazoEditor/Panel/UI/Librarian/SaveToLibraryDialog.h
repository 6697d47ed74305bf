#pragma once
// KX::LSaveToLibraryDialog ("ZirazoEditor.SaveToLibraryDialog", descriptor
// "dialogSaveZirazoToLibrary"): the sound the editor holds saved as a new preset of the library
// under a typed name and author. Save is enabled while both are typed and the name is free, and a
// hint line says what is missing while it is not; a save that fails is reported and the dialog
// stays open. Results: 1 after a save, 2 cancelled.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Controls/TextBox.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class IApplicationServices;

inline constexpr WideChar kSaveToLibraryDialogName[] = u"dialogSaveZirazoToLibrary";

class LSaveToLibraryDialog : public LViewWithHandler<LSaveToLibraryDialog, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.SaveToLibraryDialog";

    LSaveToLibraryDialog(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // Return saves, as Save does (and only while Save is enabled).
    RCPtr<LControl> GetDefaultButton() const override { return RCPtr<LControl>(m_saveButton.Get()); }
    // The services its reports go to, handed by the view that makes it (CreateDialogWithServices);
    // a report without them is a "Runtime Error".
    void HandServices(IApplicationServices& services) noexcept { m_services = &services; }

    int OnTextChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSave(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LTextBox>& GetNameTextBox() const noexcept { return m_nameBox; }
    const RCPtr<LTextBox>& GetAuthorTextBox() const noexcept { return m_authorBox; }
    const RCPtr<LButton>& GetSaveButton() const noexcept { return m_saveButton; }
    // What keeps Save grey, as the hint line shows it; empty when the preset can be saved.
    WideString GetMissingForSave() const;

protected:
    ~LSaveToLibraryDialog() override = default;

private:
    WideString SaveFailureCause(IApplicationServices& services, int32_t result) const;
    void UpdateSaveButton();

    RCPtr<LTextBox> m_nameBox;
    RCPtr<LTextBox> m_authorBox;
    RCPtr<LButton> m_saveButton;
    RCPtr<LButton> m_cancelButton;
    RCPtr<LControl> m_hintLabel;
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
