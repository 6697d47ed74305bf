// The control editor's set-up: binding the children of its three pages, the look-name box's
// context menu, every registration, and the caption, menu commands and go-to-parent.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/ControlDescriptor.h"
#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "KXFramework/ControlBase/SkinIdentifier.h"
#include "KXFramework/ControlBase/WindowOSServices.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/ListBox.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationName.h"
#include "KXFramework/ObjectBase/Exception.h"

namespace KX {

namespace {

template <class T>
RCPtr<T> ChildAs(const LControl* parent, const char16_t* name)
{
    if (parent == nullptr)
        return RCPtr<T>();
    return RCPtr<T>(dynamic_cast<T*>(parent->GetChildControl(LControl::Text(name)).Get()));
}

template <class T>
RCPtr<T> PageAs(const RCPtr<LTabControl>& tabs, const char16_t* name)
{
    return tabs ? RCPtr<T>(dynamic_cast<T*>(tabs->GetPage(LControl::Text(name)).Get())) : RCPtr<T>();
}

template <class T>
RCPtr<LNotificationDistributor> Source(const RCPtr<T>& child)
{
    return RCPtr<LNotificationDistributor>(child.Get());
}

constexpr char kRenameLookBindingError[] = "Failed Result : KXRESULT = 80004005 : KX::LControlEditDlg::Initialize : "
                                           "ZirazoEditor/KXFramework/Controls/ControlEditDlg : Line 329";
constexpr char kExportedRegistrationError[] = "KX::LControlEditDlg::Initialize : "
                                              "ZirazoEditor/KXFramework/Controls/ControlEditDlg : Line 330";

} // namespace

HRESULT LControlEditDlg::Initialize()
{
    const HRESULT result = LDialog::Initialize();
    if (!CreateHandler())
        return result;

    m_mainMenu = ChildAs<LMainMenu>(this, u"mainMenu");
    if (m_mainMenu)
        m_mainMenu->SetMenuOwner(GetMenuItemUpdater());

    m_tabControl = ChildAs<LTabControl>(this, u"tabControl");
    m_classPage = PageAs<LScrollView>(m_tabControl, u"class");
    ChildAs<LControl>(m_classPage.Get(), u"panelViewChildren");
    m_layoutPage = PageAs<LScrollView>(m_tabControl, u"layout");
    m_lookListPage = PageAs<LScrollView>(m_tabControl, u"looklist");

    SetAutoClientExtent(2, 0, 5);

    const RCPtr<LControl> appearance = ChildAs<LControl>(m_layoutPage.Get(), u"appearance");
    m_buttonClipToParent = ChildAs<LButton>(appearance.Get(), u"buttonClipToParent");
    m_buttonIsVisible = ChildAs<LButton>(appearance.Get(), u"buttonIsVisible");
    m_buttonIsEnabled = ChildAs<LButton>(appearance.Get(), u"buttonIsEnabled");
    m_buttonIsScaled = ChildAs<LButton>(appearance.Get(), u"buttonIsScaled");
    m_fontPanel = ChildAs<LFontSelectionPanel>(m_layoutPage.Get(), u"font");
    const RCPtr<LControl> sizeToControls = ChildAs<LControl>(m_layoutPage.Get(), u"sizeToControls");
    m_xMinSizeToControl = ChildAs<LSizeOrPositionPanel>(m_layoutPage.Get(), u"xMinSizeToControl");
    m_xMaxSizeToControl = ChildAs<LSizeOrPositionPanel>(m_layoutPage.Get(), u"xMaxSizeToControl");
    m_xSizeToControl = ChildAs<LSizeOrPositionPanel>(sizeToControls.Get(), u"xSizeToControl");
    m_xPosition = ChildAs<LSizeOrPositionPanel>(m_layoutPage.Get(), u"xPosition");
    m_yMinSizeToControl = ChildAs<LSizeOrPositionPanel>(m_layoutPage.Get(), u"yMinSizeToControl");
    m_yMaxSizeToControl = ChildAs<LSizeOrPositionPanel>(m_layoutPage.Get(), u"yMaxSizeToControl");
    m_ySizeToControl = ChildAs<LSizeOrPositionPanel>(sizeToControls.Get(), u"ySizeToControl");
    m_yPosition = ChildAs<LSizeOrPositionPanel>(m_layoutPage.Get(), u"yPosition");

    m_textBoxClassName = ChildAs<LTextBox>(m_classPage.Get(), u"textBoxClassName");
    if (m_textBoxClassName)
        m_textBoxClassName->SetReadOnly(true);
    m_renameClassButton = ChildAs<LButton>(m_classPage.Get(), u"renameClassButton");
    m_createParamsEditPanel = ChildAs<LControlEditStringPropertyPanel>(m_classPage.Get(), u"createParamsEditPanel");
    m_stringsPanel = ChildAs<LControlEditStringPropertyPanel>(m_classPage.Get(), u"strings");
    m_panelViewChildren = ChildAs<LControlEditStringPropertyPanel>(m_classPage.Get(), u"panelViewChildren");

    m_comboTextBoxSkin = ChildAs<LComboBox>(m_lookListPage.Get(), u"comboTextBoxSkin");
    if (m_comboTextBoxSkin)
        m_comboTextBoxSkin->SetTextBoxReadOnly(true);
    m_comboBoxShowActiveSuffixes = ChildAs<LComboBox>(m_lookListPage.Get(), u"comboBoxShowActiveSuffixes");
    m_buttonIsExternalFile = ChildAs<LButton>(m_lookListPage.Get(), u"buttonIsExternalFile");
    m_panelAddRemoveSelectLook = ChildAs<LControl>(m_lookListPage.Get(), u"panelAddRemoveSelectLook");
    m_labelNumLooks = ChildAs<LLabel>(m_panelAddRemoveSelectLook.Get(), u"labelNumLooks");
    m_comboBoxSelectedLook = ChildAs<LComboBox>(m_panelAddRemoveSelectLook.Get(), u"comboBoxSelectedLook");
    m_comboBoxLookName = ChildAs<LComboBox>(m_panelAddRemoveSelectLook.Get(), u"comboBoxLookName");
    m_buttonEditLookList = ChildAs<LButton>(m_panelAddRemoveSelectLook.Get(), u"buttonEditLookList");
    m_buttonRenameSkin = ChildAs<LButton>(m_lookListPage.Get(), u"buttonRenameSkin");

    // LOOK EDITOR PANELS: the pages "originalLook" and "overrideLook" are bound here as plain
    // controls and the skin makes them empty panels. Once the look editor panel class is in the
    // build, these two fields become that class (bound by the same names) and the skin's two pages
    // take its skin class; nothing else here changes.
    m_lookTabControl = ChildAs<LTabControl>(m_lookListPage.Get(), u"tabControl");
    m_originalLook = PageAs<LControl>(m_lookTabControl, u"originalLook");
    m_overrideLook = PageAs<LControl>(m_lookTabControl, u"overrideLook");

    // The holder of a tab control checks the button of the tab it shows first.
    for (const RCPtr<LTabControl>* tabs : {&m_tabControl, &m_lookTabControl})
        if (*tabs && (*tabs)->GetSelectedIndex() >= 0)
            if (auto* button = dynamic_cast<LButton*>((*tabs)->GetTabButtonAt(uint32_t((*tabs)->GetSelectedIndex())).Get()))
                button->SetChecked(true);

    LNotificationHandler<LControlEditDlg>& handler = *m_handler;
    for (const RCPtr<LSizeOrPositionPanel>* panel : {&m_xMinSizeToControl, &m_xMaxSizeToControl, &m_xSizeToControl,
             &m_xPosition, &m_yMinSizeToControl, &m_yMaxSizeToControl, &m_ySizeToControl, &m_yPosition})
        handler.AddHandler(&LControlEditDlg::OnPropertyValueChange, 0, Source(*panel), NID_VALUE_CHANGE);
    for (const RCPtr<LButton>* button : {&m_buttonClipToParent, &m_buttonIsVisible, &m_buttonIsEnabled, &m_buttonIsScaled})
        handler.AddHandler(&LControlEditDlg::OnPropertyValueChange, 0, Source(*button), NID_VALUE_CHANGE);
    handler.AddHandler(&LControlEditDlg::OnPropertyValueChange, 0, Source(m_fontPanel), NID_VALUE_CHANGE);
    for (const RCPtr<LControlEditStringPropertyPanel>* panel : {&m_createParamsEditPanel, &m_stringsPanel, &m_panelViewChildren})
        handler.AddHandler(&LControlEditDlg::OnPropertyValueChange, 0, Source(*panel), NID_VALUE_CHANGE);
    handler.AddHandler(&LControlEditDlg::OnCommandEvent, 0, Source(m_comboTextBoxSkin), NID_TEXTBOX_VALIDATED);
    handler.AddHandler(&LControlEditDlg::OnCommandEvent, 0, Source(m_comboTextBoxSkin), NID_SELECTION_CHANGE);
    for (const RCPtr<LButton>* button : {&m_buttonIsExternalFile, &m_buttonEditLookList, &m_buttonRenameSkin})
        handler.AddHandler(&LControlEditDlg::OnCommandEvent, 0, Source(*button), NID_LEFT_CLICK);
    handler.AddHandler(&LControlEditDlg::OnCommandEvent, 0, Source(m_comboBoxSelectedLook), NID_SELECTION_CHANGE);
    handler.AddHandler(&LControlEditDlg::OnPropertyValueChange, 0, Source(m_comboBoxLookName), NID_SELECTION_CHANGE);
    for (const RCPtr<LControl>* look : {&m_originalLook, &m_overrideLook}) {
        handler.AddHandler(&LControlEditDlg::OnPropertyValueChange, 0, Source(*look), NID_VALUE_CHANGE);
        handler.AddHandler(&LControlEditDlg::OnCopyTextDescriptor, 0, Source(*look), NID_COPY_TEXT_DESCRIPTOR_REQ);
    }
    handler.AddHandler(&LControlEditDlg::OnCommandEvent, 0, Source(m_renameClassButton), NID_LEFT_CLICK);
    const RCPtr<LNotificationDistributor> center(LFrameworkApp::GetApplicationNotificationCenter().Get());
    for (const WideChar* request : {NID_CONTROL_EDIT_DLG_UPDATE_AND_RESKIN_REQ,
             NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ, NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED})
        handler.AddHandler(&LControlEditDlg::OnEditRequest, 0, center, request);
    handler.AddHandler(&LControlEditDlg::OnLooksTabSelected, 0, Source(m_lookTabControl), NID_TAB_SELECTED);

    if (m_comboBoxLookName) {
        RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
        menu->InsertItem(0, WideString(kRenameLookLabel), WideString(NID_RENAME_COMPONENT), 1, 0);
        m_comboBoxLookName->SetContextMenu(menu);
        m_comboBoxLookName->SetEventTarget(RCPtr<LNotificationReceiver>(this));
        IncrementInternalReferences();
        m_isEventTarget = true;
    }
    if (InternNotificationName(NID_RENAME_COMPONENT) == nullptr ||
        Failed(handler.AddDirectHandler(&LControlEditDlg::OnRenameLook, 0, NID_RENAME_COMPONENT)))
        ThrowFailedResult(kRenameLookBindingError);
    const HRESULT exported = handler.AddHandler(&LControlEditDlg::OnAppEditsExported, 0, center, NID_APP_EDITS_EXPORTED);
    if (Failed(exported))
        ThrowFailedResult("Failed Result : " + FormatFailedResult(exported) + " : " + kExportedRegistrationError);
    handler.AddHandler(&LControlEditDlg::OnDialogClosing, 0, RCPtr<LNotificationDistributor>(this), NID_DIALOG_CLOSING);
    return result;
}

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
    WideString caption(u"ROOT");
    if (!m_editedDescriptor->GetOwnerClassName().IsEmpty())
        caption = m_editedDescriptor->GetOwnerClassName() + WideString(u":") + m_editedDescriptor->GetOwnerSkinName();
    caption += WideString(u" : ") + m_editedDescriptor->GetClassName() + WideString(u" : ") +
               m_editedDescriptor->GetControlName();
    if (!m_savedDescriptor || !m_editedDescriptor->IsEqual(*m_savedDescriptor))
        caption = WideString::Format(u"(*%u) ", count) + caption;
    return caption;
}

HRESULT LControlEditDlg::UpdateCaption(uint32_t count)
{
    const WideString caption = GetCaption(count);
    SetText(Text(caption));
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    IWindowOSServices* services = window ? window->GetOSServices() : nullptr;
    return services ? services->SetWindowText(caption) : E_FAIL;
}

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
    RCPtr<LMenuItemDescriptor> item;
    if (activation != nullptr && activation->m_menu && activation->m_index >= 0)
        item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    const WideString name = notification ? WideString(notification->GetName().GetConstBuffer()) : WideString();
    const RCPtr<LControlEditDlg> self(this);
    if (name == WideString(NID_MENU_GOTO_CHILD_APP)) {
        GoToChild(item);
    } else if (name == WideString(NID_MENU_GOTO_PARENT)) {
        if (m_editedControl && m_editedControl->GetParent() != nullptr) {
            ShowDialog(RCPtr<LControl>(m_editedControl->GetParent()));
        } else if (m_editedDescriptor && !m_editedDescriptor->GetOwnerClassName().IsEmpty()) {
            Strings path = m_descriptorPath;
            if (path.GetCount() > 0)
                path.SetCount(path.GetCount() - 1);
            if (const RCPtr<LControlDescriptor> parent = m_editedDescriptor->FindOwnerDescriptor())
                ShowDialog(parent, path);
        } else {
            LAppEditDlg::ShowDialog();
        }
    }
    return 0;
}

int LControlEditDlg::OnFileExport(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    WriteSkinFiles();
    return 0;
}

} // namespace KX
