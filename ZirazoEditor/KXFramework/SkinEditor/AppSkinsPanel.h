#pragma once
// KX::LAppSkinsPanel ("Framework.DiaplogAppSkinEditor.SkinsPanel"): the application descriptor
// editor's list of application skins, one row per skin (name, dotted suffixes), the running skin's
// row in the alternate look. It switches the running application to the selected skin, adds a copy
// of the selected skin under a new name, renames a skin and removes one after a question. The
// editor's own skin "Framework.Skinning" can be neither loaded, edited nor removed, the running
// skin neither edited nor removed.
//
// Sends NID_VALUE_CHANGE (no payload) after a switch and a removal, NID_VALUE_CHANGE with the skin
// after add and edit, and NID_SELECTION_CHANGE with the list's payload for a selection made by
// the user (never while the panel refills itself).

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/Controls/Panel.h"

namespace KX {

class LAppSkinsPanel : public LViewWithHandler<LAppSkinsPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.DiaplogAppSkinEditor.SkinsPanel";
    static constexpr char16_t kRemoveQuestion[] = u"Are you sure you want to remove Skin: %s";
    static constexpr char16_t kRemoveCaption[] = u"Remove Skin";

    LAppSkinsPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // Shows the descriptor's skins (E_INVALIDARG for none) and selects the running skin's row.
    HRESULT SetApplicationDescriptor(const RCPtr<LApplicationDescriptor>& descriptor);
    RCPtr<LAppSkin> GetSelectedSkin() const;
    int32_t GetSelectedSkinIndex() const;
    // The selected skin's name record, or a shared empty one.
    const AppSkinName& GetSelectedSkinName() const;
    // E_FAIL past the end, with one skin left or for the editors' own skin; a skin before the running one lowers the running
    // index (the factory's and the user settings' "CurrentSkinIndex").
    HRESULT RemoveSkin(int32_t index);

    int OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSelectionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LMultiColumnListBox>& GetList() const noexcept { return m_list; }
    const RCPtr<LButton>& GetAddButton() const noexcept { return m_add; }
    const RCPtr<LButton>& GetEditButton() const noexcept { return m_edit; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_remove; }
    const RCPtr<LButton>& GetLoadButton() const noexcept { return m_load; }

protected:
    ~LAppSkinsPanel() override;

private:
    static int32_t RunningSkinIndex();
    void MarkRunningRow(int32_t running);
    void AddOrEditSkin(bool edit);
    void LoadSelectedSkin();
    void AskAndRemove();

    bool m_updating{false};
    RCPtr<LMultiColumnListBox> m_list;
    RCPtr<LButton> m_add;
    RCPtr<LButton> m_edit;
    RCPtr<LButton> m_remove;
    RCPtr<LButton> m_load;
    RCPtr<LApplicationDescriptor> m_descriptor;
};

} // namespace KX
