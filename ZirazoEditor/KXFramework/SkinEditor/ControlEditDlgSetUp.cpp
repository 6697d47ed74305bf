// The control editor's set-up: binding the children of its three pages, the look-name box's
// context menu, every registration, and the caption, menu commands and go-to-parent.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationName.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <variant>

namespace KX {

namespace {

// A null parent, a missing child and a child of another class all give an empty pointer, so a
// single test on the bound member covers the three cases.
template <class T>
RCPtr<T> ChildAs(const LControl* parent, const char16_t* name)
{
    if (parent == nullptr)
        return RCPtr<T>();
    return RCPtr<T>(dynamic_cast<T*>(parent->GetChildControl(LControl::Text(name)).Get()));
}

// The same lookup for a page; without the tab control it gives an empty pointer as well.
template <class T>
RCPtr<T> PageAs(const RCPtr<LTabControl>& tabs, const char16_t* name)
{
    return tabs ? RCPtr<T>(dynamic_cast<T*>(tabs->GetPage(LControl::Text(name)).Get())) : RCPtr<T>();
}

// Changes only the pointer type, to the one AddHandler takes as its source. An empty child gives
// an empty source.
template <class T>
RCPtr<LNotificationDistributor> Source(const RCPtr<T>& child)
{
    return RCPtr<LNotificationDistributor>(child.Get());
}

// The control that holds a row's child: a page, or a panel on one bound before it.
enum class Holder : uint8_t { ClassPage, LayoutPage, LookListPage, Appearance, SizeToControls, LookSelection };

using ChildMember = std::variant<RCPtr<LControl> LControlEditDlg::*, RCPtr<LButton> LControlEditDlg::*,
    RCPtr<LComboBox> LControlEditDlg::*, RCPtr<LLabel> LControlEditDlg::*, RCPtr<LTextBox> LControlEditDlg::*,
    RCPtr<LTabControl> LControlEditDlg::*, RCPtr<LFontSelectionPanel> LControlEditDlg::*,
    RCPtr<LSizeOrPositionPanel> LControlEditDlg::*, RCPtr<LControlEditStringPropertyPanel> LControlEditDlg::*>;

// A row of the binding table: where to search, the child's name there and the member that takes
// the result. The member's type also decides which class the child is cast to.
struct ChildRow {
    Holder holder;
    const char16_t* name;
    ChildMember member;
};

// A notification of a bound child and the member that hears it.
struct ChildListener {
    // A pointer to a member, not the child itself: the static table is built once for all editors,
    // while the child is read from the dialog that adds the listeners.
    ChildMember source;
    const WideChar* notification;
    LNotificationHandler<LControlEditDlg>::Handler handler;
};

constexpr char kRenameLookBindingError[] = "Failed Result : KXRESULT = 80004005 : KX::LControlEditDlg::Initialize : "
                                           "ZirazoEditor/KXFramework/Controls/ControlEditDlg : Line 329";
// Only the end of a message: ListenToOwnRequests puts the actual result in front of it, while the
// rename message above is complete.
constexpr char kExportedRegistrationError[] = "KX::LControlEditDlg::Initialize : "
                                              "ZirazoEditor/KXFramework/Controls/ControlEditDlg : Line 330";

} // namespace

// The order matters: the handler exists before anything is added to it, the pages are bound before
// their children, and the children before the listeners that use them as sources. A failed base
// initialization does not stop the steps; its result is returned at the end. The registrations in
// ListenToOwnRequests can throw.
HRESULT LControlEditDlg::Initialize()
{
    const HRESULT result = LDialog::Initialize();
    CreateHandler();
    BindMenuAndPages();
    BindPageChildren();
    CheckShownTabButtons();
    ListenToChildren();
    ListenToApplication();
    SetUpLookNameMenu();
    ListenToOwnRequests();
    return result;
}

// --- binding -----------------------------------------------------------------------------------

void LControlEditDlg::BindMenuAndPages()
{
    m_mainMenu = ChildAs<LMainMenu>(this, u"mainMenu");
    if (m_mainMenu)
        m_mainMenu->SetMenuOwner(GetMenuItemUpdater());
    m_tabControl = ChildAs<LTabControl>(this, u"tabControl");
    // Pages are found through the tab control. When it is missing they are empty, and so are all
    // the children looked up on them.
    m_classPage = PageAs<LScrollView>(m_tabControl, u"class");
    m_layoutPage = PageAs<LScrollView>(m_tabControl, u"layout");
    m_lookListPage = PageAs<LScrollView>(m_tabControl, u"looklist");
    SetAutoClientExtent(2, 0, 5);
}

// The children of the three pages; a missing child leaves its member empty, so that a skin that
// lacks a part still opens with the rest working.
void LControlEditDlg::BindPageChildren()
{
    using D = LControlEditDlg;
    // In binding order: a holder panel comes before the children it holds.
    static const ChildRow kChildRows[] = {
        {Holder::Appearance, u"buttonClipToParent", &D::m_buttonClipToParent},
        {Holder::Appearance, u"buttonIsVisible", &D::m_buttonIsVisible},
        {Holder::Appearance, u"buttonIsEnabled", &D::m_buttonIsEnabled},
        {Holder::Appearance, u"buttonIsScaled", &D::m_buttonIsScaled},
        {Holder::LayoutPage, u"font", &D::m_fontPanel},
        {Holder::LayoutPage, u"xMinSizeToControl", &D::m_xMinSizeToControl},
        {Holder::LayoutPage, u"xMaxSizeToControl", &D::m_xMaxSizeToControl},
        {Holder::SizeToControls, u"xSizeToControl", &D::m_xSizeToControl},
        {Holder::LayoutPage, u"xPosition", &D::m_xPosition},
        {Holder::LayoutPage, u"yMinSizeToControl", &D::m_yMinSizeToControl},
        {Holder::LayoutPage, u"yMaxSizeToControl", &D::m_yMaxSizeToControl},
        {Holder::SizeToControls, u"ySizeToControl", &D::m_ySizeToControl},
        {Holder::LayoutPage, u"yPosition", &D::m_yPosition},
        {Holder::ClassPage, u"textBoxClassName", &D::m_textBoxClassName},
        {Holder::ClassPage, u"renameClassButton", &D::m_renameClassButton},
        {Holder::ClassPage, u"createParamsEditPanel", &D::m_createParamsEditPanel},
        {Holder::ClassPage, u"strings", &D::m_stringsPanel},
        {Holder::ClassPage, u"panelViewChildren", &D::m_panelViewChildren},
        {Holder::LookListPage, u"comboTextBoxSkin", &D::m_comboTextBoxSkin},
        {Holder::LookListPage, u"comboBoxShowActiveSuffixes", &D::m_comboBoxShowActiveSuffixes},
        {Holder::LookListPage, u"buttonIsExternalFile", &D::m_buttonIsExternalFile},
        {Holder::LookListPage, u"panelAddRemoveSelectLook", &D::m_panelAddRemoveSelectLook},
        {Holder::LookSelection, u"labelNumLooks", &D::m_labelNumLooks},
        {Holder::LookSelection, u"comboBoxSelectedLook", &D::m_comboBoxSelectedLook},
        {Holder::LookSelection, u"comboBoxLookName", &D::m_comboBoxLookName},
        {Holder::LookSelection, u"buttonEditLookList", &D::m_buttonEditLookList},
        {Holder::LookListPage, u"buttonRenameSkin", &D::m_buttonRenameSkin},
        {Holder::LookListPage, u"tabControl", &D::m_lookTabControl},
    };
    // These two panels are needed only while the table is run, so they stay local. The look
    // selection panel is a member, as OnLooksTabSelected uses it later.
    const RCPtr<LControl> appearance = ChildAs<LControl>(m_layoutPage.Get(), u"appearance");
    const RCPtr<LControl> sizeToControls = ChildAs<LControl>(m_layoutPage.Get(), u"sizeToControls");
    // Asked again for each row, not once beforehand, because the look selection panel is itself
    // bound by a row. Read before that row it would be empty, and the four children on it would
    // not be found.
    const auto holderOf = [&](Holder holder) -> const LControl* {
        switch (holder) {
        case Holder::ClassPage: return m_classPage.Get();
        case Holder::LayoutPage: return m_layoutPage.Get();
        case Holder::LookListPage: return m_lookListPage.Get();
        case Holder::Appearance: return appearance.Get();
        case Holder::SizeToControls: return sizeToControls.Get();
        case Holder::LookSelection: return m_panelAddRemoveSelectLook.Get();
        }
        // The six holders all return above. This gives every path a value, which ChildAs takes as
        // no parent.
        return nullptr;
    };
    // The visit recovers the type behind the member pointer, and ChildAs casts to it. The row for
    // m_fontPanel looks up "font" on the layout page and keeps it only if it is an
    // LFontSelectionPanel.
    for (const ChildRow& row : kChildRows)
        std::visit([&]<class T>(RCPtr<T> D::*member) { this->*member = ChildAs<T>(holderOf(row.holder), row.name); },
            row.member);
    // Runs after the table, since it works on members the table has just bound, the look tab
    // control among them.
    PrepareBoundChildren();
}

void LControlEditDlg::PrepareBoundChildren()
{
    // A class gets its new name through RenameClass; text typed here would differ from the
    // descriptor's class name, and RenameClass takes the old name from this box.
    if (m_textBoxClassName)
        m_textBoxClassName->SetReadOnly(true);
    if (m_comboTextBoxSkin)
        m_comboTextBoxSkin->SetTextBoxReadOnly(true);
    // LOOK EDITOR PANELS: the pages "originalLook" and "overrideLook" are bound here as plain
    // controls and the skin makes them empty panels. Once the look editor panel class is in the
    // build, these two fields become that class (bound by the same names) and the skin's two pages
    // take its skin class; nothing else here changes.
    m_originalLook = PageAs<LControl>(m_lookTabControl, u"originalLook");
    // Both pages serve as notification sources as they are; the look code casts them when it needs
    // an editor panel and goes on without one.
    m_overrideLook = PageAs<LControl>(m_lookTabControl, u"overrideLook");
}

// The holder of a tab control checks the button of the tab it shows first.
void LControlEditDlg::CheckShownTabButtons()
{
    // The index is tested for a negative value before it is made unsigned, so that no selection
    // does not turn into a large index.
    for (const RCPtr<LTabControl>* tabs : {&m_tabControl, &m_lookTabControl})
        if (*tabs && (*tabs)->GetSelectedIndex() >= 0)
            if (auto* button = dynamic_cast<LButton*>((*tabs)->GetTabButtonAt(uint32_t((*tabs)->GetSelectedIndex())).Get()))
                button->SetChecked(true);
}

// --- listening ---------------------------------------------------------------------------------

void LControlEditDlg::ListenToChildren()
{
    using D = LControlEditDlg;
    // These two handlers take every row but the two copy requests. Among the boxes, the look
    // name's selection counts as an edit, while the skin and the selected look are commands.
    constexpr auto kEdit = &D::OnPropertyValueChange;
    constexpr auto kCommand = &D::OnCommandEvent;
    // In registration order; a look page's value change comes before its copy request.
    static const ChildListener kChildListeners[] = {
        {&D::m_xMinSizeToControl, NID_VALUE_CHANGE, kEdit},
        {&D::m_xMaxSizeToControl, NID_VALUE_CHANGE, kEdit},
        {&D::m_xSizeToControl, NID_VALUE_CHANGE, kEdit},
        {&D::m_xPosition, NID_VALUE_CHANGE, kEdit},
        {&D::m_yMinSizeToControl, NID_VALUE_CHANGE, kEdit},
        {&D::m_yMaxSizeToControl, NID_VALUE_CHANGE, kEdit},
        {&D::m_ySizeToControl, NID_VALUE_CHANGE, kEdit},
        {&D::m_yPosition, NID_VALUE_CHANGE, kEdit},
        {&D::m_buttonClipToParent, NID_VALUE_CHANGE, kEdit},
        {&D::m_buttonIsVisible, NID_VALUE_CHANGE, kEdit},
        {&D::m_buttonIsEnabled, NID_VALUE_CHANGE, kEdit},
        {&D::m_buttonIsScaled, NID_VALUE_CHANGE, kEdit},
        {&D::m_fontPanel, NID_VALUE_CHANGE, kEdit},
        {&D::m_createParamsEditPanel, NID_VALUE_CHANGE, kEdit},
        {&D::m_stringsPanel, NID_VALUE_CHANGE, kEdit},
        {&D::m_panelViewChildren, NID_VALUE_CHANGE, kEdit},
        {&D::m_comboTextBoxSkin, NID_TEXTBOX_VALIDATED, kCommand},
        {&D::m_comboTextBoxSkin, NID_SELECTION_CHANGE, kCommand},
        {&D::m_buttonIsExternalFile, NID_LEFT_CLICK, kCommand},
        {&D::m_buttonEditLookList, NID_LEFT_CLICK, kCommand},
        {&D::m_buttonRenameSkin, NID_LEFT_CLICK, kCommand},
        {&D::m_comboBoxSelectedLook, NID_SELECTION_CHANGE, kCommand},
        {&D::m_comboBoxLookName, NID_SELECTION_CHANGE, kEdit},
        {&D::m_originalLook, NID_VALUE_CHANGE, kEdit},
        {&D::m_originalLook, NID_COPY_TEXT_DESCRIPTOR_REQ, &D::OnCopyTextDescriptor},
        {&D::m_overrideLook, NID_VALUE_CHANGE, kEdit},
        {&D::m_overrideLook, NID_COPY_TEXT_DESCRIPTOR_REQ, &D::OnCopyTextDescriptor},
        {&D::m_renameClassButton, NID_LEFT_CLICK, kCommand},
    };
    for (const ChildListener& listener : kChildListeners) {
        // The member pointer is resolved on this dialog now, so BindPageChildren has to have run;
        // a child bound afterwards would not be heard.
        const RCPtr<LNotificationDistributor> source =
            std::visit([this](auto member) { return Source(this->*member); }, listener.source);
        m_handler->AddHandler(listener.handler, 0, source, listener.notification);
    }
}

void LControlEditDlg::ListenToApplication()
{
    // These requests come from the application's notification center, not from a child, and one
    // handler takes all three.
    const RCPtr<LNotificationDistributor> center(LFrameworkApp::GetApplicationNotificationCenter().Get());
    for (const WideChar* request : {NID_CONTROL_EDIT_DLG_UPDATE_AND_RESKIN_REQ,
             NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ, NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED})
        m_handler->AddHandler(&LControlEditDlg::OnEditRequest, 0, center, request);
    // Only the inner look tabs are heard here, through the member that BindPageChildren filled.
    m_handler->AddHandler(&LControlEditDlg::OnLooksTabSelected, 0, Source(m_lookTabControl), NID_TAB_SELECTED);
}

// The look-name box offers "Rename Look..." on its context menu and sends the choice here.
void LControlEditDlg::SetUpLookNameMenu()
{
    if (!m_comboBoxLookName)
        return;
    RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    // OnRenameLook tests the item for this notification name before it acts, so the two have to
    // stay the same.
    menu->InsertItem(0, WideString(kRenameLookLabel), WideString(NID_RENAME_COMPONENT), 1, 0);
    m_comboBoxLookName->SetContextMenu(menu);
    // The menu's choice is sent straight to the dialog. That is why ListenToOwnRequests binds the
    // rename with AddDirectHandler, which takes no source.
    m_comboBoxLookName->SetEventTarget(RCPtr<LNotificationReceiver>(this));
    // The box now refers back to the dialog that holds it, and this is counted as an internal
    // reference. The flag records that the count was made, so the two lines belong together;
    // neither runs when the box is missing.
    IncrementInternalReferences();
    m_isEventTarget = true;
}

// The rename, the exported edits and the closing: without the first two the editor could not
// keep its skin in step, so a failure to bind them throws.
void LControlEditDlg::ListenToOwnRequests()
{
    LNotificationHandler<LControlEditDlg>& handler = *m_handler;
    // A name that cannot be interned counts as a failure too, and the binding is then not tried.
    if (InternNotificationName(NID_RENAME_COMPONENT) == nullptr ||
        Failed(handler.AddDirectHandler(&LControlEditDlg::OnRenameLook, 0, NID_RENAME_COMPONENT)))
        ThrowFailedResult(kRenameLookBindingError);
    const RCPtr<LNotificationDistributor> center(LFrameworkApp::GetApplicationNotificationCenter().Get());
    // The handler takes a new snapshot after an export. Unheard, edits already written would still
    // count as unsaved and the closing question would list them.
    const HRESULT exported = handler.AddHandler(&LControlEditDlg::OnAppEditsExported, 0, center, NID_APP_EDITS_EXPORTED);
    if (Failed(exported))
        ThrowFailedResult("Failed Result : " + FormatFailedResult(exported) + " : " + kExportedRegistrationError);
    // The dialog is its own source. OnDialogClosing sets the cancel value in the notification's
    // payload and can so keep the editor open.
    handler.AddHandler(&LControlEditDlg::OnDialogClosing, 0, RCPtr<LNotificationDistributor>(this), NID_DIALOG_CLOSING);
}

// The menu commands come from the root window, so they are bound here and only when there is one.
// The base class registers its own in either case.
HRESULT LControlEditDlg::RegisterNotifications()
{
    if (m_handler)
        if (const RCPtr<LRootWindow> window = GetRootWindowRef()) {
            const RCPtr<LNotificationDistributor> source(window.Get());
            m_handler->AddHandler(&LControlEditDlg::OnGotoCommand, 0, source, NID_MENU_GOTO_PARENT);
            m_handler->AddHandler(&LControlEditDlg::OnGotoCommand, 0, source, NID_MENU_GOTO_CHILD_APP);
            m_handler->AddHandler(&LControlEditDlg::OnFileExport, 0, source, NID_MENU_FILE_EXPORT);
        }
    return LDialog::RegisterNotifications();
}

// --- caption and menu --------------------------------------------------------------------------

WideString LControlEditDlg::GetCaption(uint32_t count) const
{
    if (!m_editedDescriptor)
        return WideString();
    // A top-level control shows "ROOT : Button : ok". A sub-control shows its owner instead: class
    // Panel with skin Blue gives "Panel:Blue : Button : ok".
    WideString caption(u"ROOT");
    if (!m_editedDescriptor->GetOwnerClassName().IsEmpty())
        caption = m_editedDescriptor->GetOwnerClassName() + WideString(u":") + m_editedDescriptor->GetOwnerSkinName();
    caption += WideString(u" : ") + m_editedDescriptor->GetClassName() + WideString(u" : ") +
               m_editedDescriptor->GetControlName();
    // The marker appears while the edits differ from the snapshot or no snapshot exists, the same
    // test as in HasUnsavedEdits. A count of 3 puts "(*3) " in front.
    if (!m_savedDescriptor || !m_editedDescriptor->IsEqual(*m_savedDescriptor))
        caption = WideString::Format(u"(*%u) ", count) + caption;
    return caption;
}

// Sets the dialog's text first, then the title of its window. Without a window or its services it
// returns E_FAIL, but the dialog's text has changed by then.
HRESULT LControlEditDlg::UpdateCaption(uint32_t count)
{
    const WideString caption = GetCaption(count);
    SetText(Text(caption));
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    IWindowOSServices* services = window ? window->GetOSServices() : nullptr;
    return services ? services->SetWindowText(caption) : E_FAIL;
}

// Only the go-to-child command depends on the editor's state: it needs at least one name from
// CollectChildNames. For other commands the info is left as the caller filled it.
HRESULT LControlEditDlg::IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t index, const Text& name,
    MenuItemInfo& info)
{
    if (name == Text(NID_MENU_GOTO_CHILD_APP))
        info.enabled = m_childNames.GetCount() > 0;
    (void)menu;
    (void)index;
    return S_OK;
}

int LControlEditDlg::OnGotoCommand(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* activation =
        notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get()) : nullptr;
    // Only the go-to-child branch uses the item. It may stay empty, as going to the parent needs
    // no menu item.
    RCPtr<LMenuItemDescriptor> item;
    if (activation != nullptr && activation->m_menu && activation->m_index >= 0)
        item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    const WideString name = notification ? WideString(notification->GetName().GetConstBuffer()) : WideString();
    // Keeps this editor alive until the handler returns, in case showing another one releases it.
    const RCPtr<LControlEditDlg> self(this);
    if (name == WideString(NID_MENU_GOTO_CHILD_APP)) {
        GoToChild(item);
    } else if (name == WideString(NID_MENU_GOTO_PARENT)) {
        // The parent is sought in three steps: the live control's parent, then the owner
        // descriptor, and the application editor for a control that has neither. A live control
        // without a parent goes on to the second step.
        if (m_editedControl && m_editedControl->GetParent() != nullptr) {
            ShowDialog(RCPtr<LControl>(m_editedControl->GetParent()));
        } else if (m_editedDescriptor && !m_editedDescriptor->GetOwnerClassName().IsEmpty()) {
            // A copy is shortened by its last entry, so A, B, C becomes A, B for the parent. The
            // member still describes the control edited here.
            Strings path = m_descriptorPath;
            // An empty path is passed on as it is; taking 1 from a count of 0 would wrap.
            if (path.GetCount() > 0)
                path.SetCount(path.GetCount() - 1);
            // When the owner descriptor is not found, the command shows nothing.
            if (const RCPtr<LControlDescriptor> parent = m_editedDescriptor->FindOwnerDescriptor())
                ShowDialog(parent, path);
        } else {
            LAppEditDlg::ShowDialog();
        }
    }
    return 0;
}

// Only starts the write. The snapshot and the pending editor names are updated in
// OnAppEditsExported, when the export notification arrives.
int LControlEditDlg::OnFileExport(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    WriteSkinFiles();
    return 0;
}

} // namespace KX
