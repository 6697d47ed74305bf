#pragma once
// KX::LControlEditStringPropertyPanel: the list panel of the control editor, one class for three
// editors chosen by the children of its skin:
//   0 create parameters ("Framework.ControlEditorDialog.CreateParamsEditPanel"): id and value;
//   1 string table ("...StringEditPanel"): id and text in the language of a checked combo whose
//     marks show (and, for the application editor, set) the application's languages;
//   2 children ("...ChildViewPanel"): class, name, layout order, tab stop and z-order of the
//     sub-controls, the orders editable in numeric cells, with a context menu whose
//     "NID_MENU_GOTO_CHILD" item opens the selected child in the control editor.
// It edits in place the objects it is given and sends NID_VALUE_CHANGE (no payload) after each
// change, never while it refills itself.
//
// The add and edit dialogs and the control editor dialog are reached through hooks
// (SetEntryDialogs, SetGoToChildHook): without a hook the string-table entry dialog of the
// editors' skin opens, the other dialogs count as cancelled and the context menu item does
// nothing.

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/CheckedComboBox.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include <functional>
#include <set>

namespace KX {

class LControlEditStringPropertyPanel : public LViewWithHandler<LControlEditStringPropertyPanel, LPanel> {
public:
    static constexpr char16_t kCreateParamsClassName[] = u"Framework.ControlEditorDialog.CreateParamsEditPanel";
    static constexpr char16_t kStringsClassName[] = u"Framework.ControlEditorDialog.StringEditPanel";
    static constexpr char16_t kChildrenClassName[] = u"Framework.ControlEditorDialog.ChildViewPanel";
    static constexpr char kQualifiedClassName[] = "KX::LControlEditStringPropertyPanel";
    static constexpr char16_t kGoToChildNotification[] = u"NID_MENU_GOTO_CHILD";
    static constexpr int32_t kLanguageCount = 15;

    enum Mode : int32_t { kModeCreateParams = 0, kModeStrings = 1, kModeChildren = 2 };

    struct Language {
        const char16_t* name;
        uint32_t identifier;
    };
    static const Language kLanguages[kLanguageCount];

    // The add and edit dialogs, as the panel uses them. Each returns true when the user confirmed
    // and the read-back succeeded; the in-out arguments carry the preset and the result.
    struct EntryDialogs {
        std::function<bool(WideString& id, WideString& value, WideString& help)> stringEntry;
        // typeCode is -1 when the preset's type name does not parse.
        std::function<bool(WideString& id, WideString& value, int32_t& typeCode, bool edit)> createParam;
        std::function<bool(WideString& className, WideString& name, WideString& skinName,
                           const StringArrayT<char16_t, char>& existingNames, bool edit)>
            childControl;
    };
    // The control editor dialog's GoToChild, given the panel's root control.
    using GoToChildHook = std::function<void(LControl& root, const WideString& childName)>;

    static EntryDialogs SetEntryDialogs(EntryDialogs dialogs);
    static GoToChildHook SetGoToChildHook(GoToChildHook hook);

    LControlEditStringPropertyPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // A context-menu item's notification reaches the panel from the menu that showed it.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT Initialize() override;

    // E_INVALIDARG for an empty argument; E_FAIL in another mode (the first three after storing).
    HRESULT SetCreateParamTable(const RCPtr<LCreateParamTable>& table);
    HRESULT SetStringTable(const RCPtr<LStringTable>& table);
    HRESULT SetAppSkin(const RCPtr<LApplicationDescriptor>& application, const WideString& skinName);
    HRESULT SetControlDescriptor(const RCPtr<LControlDescriptor>& descriptor);

    int OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemEdited(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnListSelectionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLanguageChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemControlCreated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnListRightClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnContextMenuItem(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    int32_t GetMode() const noexcept { return m_mode; }
    const RCPtr<LMultiColumnListBox>& GetList() const noexcept { return m_list; }
    const RCPtr<LCheckedComboBox>& GetLanguageCombo() const noexcept { return m_languages; }
    const RCPtr<LButton>& GetAddButton() const noexcept { return m_add; }
    const RCPtr<LButton>& GetEditButton() const noexcept { return m_edit; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_remove; }

protected:
    ~LControlEditStringPropertyPanel() override = default;

private:
    void BindChildren();
    void SetHeaders();
    void AddLanguages();
    void SetUpContextMenu();
    void SetUpNumericColumns();
    void AppendRow(std::initializer_list<WideString> cells);
    void EnableRowButtons();
    void SelectFirstRowWhenNone();
    void SelectRowOrBefore(int32_t row);
    void RefillCreateParams();
    void RefillChildren();
    void RefillLanguages(const RCPtr<LApplicationDescriptor>& application, bool fromAppSkin);
    void FillStringRows(uint32_t language);
    void Refresh();
    int32_t LanguageItem(int32_t comboIndex, uint32_t& identifier) const;
    void ReleaseEdited();
    bool Ask(const WideString& text, const WideString& caption) const;
    bool ConfirmRemoval(int32_t column, const char16_t* question, const char16_t* caption, WideString& key) const;
    void NotifyEdited();
    WideString SelectedText(int32_t column) const;

    void RemoveCreateParam();
    void AddOrEditCreateParam(bool edit);
    void RemoveString();
    void AddOrEditString(bool edit);
    void RemoveChild();
    void AddOrEditChild(bool edit);
    RCPtr<LSkinDescriptor> MakeChildSkin(const WideString& className, const WideString& name,
                                         const WideString& skinName) const;
    int32_t FindSubControl(const WideString& name) const;

    int32_t m_mode{kModeChildren};
    RCPtr<LButton> m_add;
    RCPtr<LButton> m_edit;
    RCPtr<LButton> m_remove;
    RCPtr<LMultiColumnListBox> m_list;
    RCPtr<LCheckedComboBox> m_languages;
    RCPtr<LControlDescriptor> m_descriptor;
    RCPtr<LStringTable> m_strings;
    RCPtr<LCreateParamTable> m_createParams;
    RCPtr<LApplicationDescriptor> m_application;
    RCPtr<LAppSkin> m_appSkin;
    std::set<WideString> m_menuNotifications;
    bool m_updating{false};
    bool m_listensForRightClick{false};
};

} // namespace KX
