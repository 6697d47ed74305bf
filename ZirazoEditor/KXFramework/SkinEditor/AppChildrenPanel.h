#pragma once
// KX::LAppChildrenPanel ("Framework.AppChildrenPanel"): the application descriptor editor's list
// of the top-level child controls of one application skin (class and name per row). It adds a
// child, edits a child's class, name and skin through the child control dialog (the edited child
// moves to the last row), removes a child after a question, and from its context menu opens the
// control editor on the selected child. Every change is made in the skin's list of children at
// once and announced with one NID_VALUE_CHANGE (no payload) once the list is complete again; the
// panel rebuilds no running window.
//
// The two go-to items open the control editor through the application descriptor editor that
// holds the panel (OpenChildControlEditor); tests may put a hook of their own in its place
// (SetGoToChildHook, an empty hook puts the editor's call back).

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/Controls/Panel.h"

#include <functional>

namespace KX {

class LAppChildrenPanel : public LViewWithHandler<LAppChildrenPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.AppChildrenPanel";
    static constexpr char16_t kGoToChildNotification[] = u"NID_MENU_GOTO_CHILD";
    static constexpr char16_t kGoToControlNotification[] = u"NID_MENU_GOTO_CONTROL";
    static constexpr char16_t kRemoveQuestion[] = u"Are you sure you want to remove Control: %s";
    static constexpr char16_t kRemoveCaption[] = u"Remove Control";
    // The errors raised when a context-menu item's notification name cannot be bound.
    static constexpr char kItemBindingError[] = "Failed Result : KXRESULT = 80004005 : "
                                                "KX::LAppChildrenPanel::Initialize : "
                                                "ZirazoEditor/KXFramework/Controls/AppChildrenPanel : Line 67";
    static constexpr char kSubItemBindingError[] = "Failed Result : KXRESULT = 80004005 : "
                                                   "KX::LAppChildrenPanel::Initialize : "
                                                   "ZirazoEditor/KXFramework/Controls/AppChildrenPanel : Line 74";

    // The application descriptor editor's OpenChildControlEditor, given the panel's root control,
    // the child's name and whether a window is to be made.
    using GoToChildHook = std::function<void(LControl& root, const WideString& childName, bool createWindow)>;
    static GoToChildHook SetGoToChildHook(GoToChildHook hook);

    LAppChildrenPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // A context-menu item's notification reaches the panel without a distributor of its own.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT Initialize() override;

    // Shows the skin's children; E_INVALIDARG (nothing changed) for no skin.
    HRESULT SetAppSkin(const RCPtr<LAppSkin>& skin);

    int OnButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnSelectionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemRightClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnContextMenuCommand(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LMultiColumnListBox>& GetList() const noexcept { return m_list; }
    const RCPtr<LButton>& GetAddButton() const noexcept { return m_add; }
    const RCPtr<LButton>& GetEditButton() const noexcept { return m_edit; }
    const RCPtr<LButton>& GetRemoveButton() const noexcept { return m_remove; }
    const RCPtr<LAppSkin>& GetAppSkin() const noexcept { return m_appSkin; }

protected:
    ~LAppChildrenPanel() override;

private:
    void SetUpContextMenu();
    void EnableRowButtons();
    WideString SelectedText(int32_t column) const;
    void RemoveChild();
    void AddOrEditChild(bool edit);

    RCPtr<LMultiColumnListBox> m_list;
    RCPtr<LButton> m_add;
    RCPtr<LButton> m_edit;
    RCPtr<LButton> m_remove;
    RCPtr<LAppSkin> m_appSkin;
};

} // namespace KX
