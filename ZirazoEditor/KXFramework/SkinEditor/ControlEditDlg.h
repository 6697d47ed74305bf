#pragma once
// KX::LControlEditDlg ("Framework.Skinning.ControlEditorDialog"): the control editor. A modeless
// top-level window that edits one control of the skin: its class, string table and create
// parameters, its layout, font and appearance flags, and its look list. It edits either a live
// control (its descriptor, applied to the control as it changes) or a control descriptor alone.
//
// There is at most one editor per control. Every editor is named by the editor key of the
// control's descriptor and kept in one process-wide list of open editors, in the order they were
// opened; asking for a control that already has an editor brings that editor forward. The list's
// references, and the look-name box's event-target link back to the dialog, are internal
// references: they never keep the dialog alive and go in ReleaseInternalReferences.
//
// The key is the declaring control skin's class name, "|", the skin name, "|" and the control
// name; a control that an application skin declares directly has "ROOT|", the skin name, "|" and
// the control name.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace KX {

class LButton;
class LComboBox;
class LControlDescriptor;
class LControlEditStringPropertyPanel;
class LCreateParamTable;
class LFontDescriptor;
class LFontSelectionPanel;
class LLabel;
class LLayoutDescriptor;
class LLookEditPanel;
class LMainMenu;
class LSizeOrPositionPanel;
class LSkinDescriptor;
class LStringTable;
class LTabControl;
class LTextBox;

inline constexpr WideChar NID_MENU_GOTO_PARENT[] = u"NID_MENU_GOTO_PARENT";
inline constexpr WideChar NID_RENAME_COMPONENT[] = u"NID_RENAME_COMPONENT";
inline constexpr WideChar NID_COPY_TEXT_DESCRIPTOR_REQ[] = u"NID_COPY_TEXT_DESCRIPTOR_REQ";
inline constexpr WideChar NID_CONTROL_EDIT_DLG_UPDATE_AND_RESKIN_REQ[] = u"NID_CONTROL_EDIT_DLG_UPDATE_AND_RESKIN_REQ";
inline constexpr WideChar NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ[] =
    u"NID_CONTROL_EDIT_DLG_UPDATE_RESKIN_AND_RELOAD_REQ";
inline constexpr WideChar NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED[] = u"NID_CONTROL_EDIT_DLG_DESCRIPTOR_UPDATED";

class LControlEditDlg : public LViewWithHandler<LControlEditDlg, LDialog> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Skinning.ControlEditorDialog";
    static constexpr char16_t kDescriptorName[] = u"dialogControlEditor";
    static constexpr char16_t kLoadingMessage[] = u"Loading Control Edit Dialog...";
    static constexpr char16_t kNoRuntimeControl[] = u"<No Runtime Control Being Edited>";
    static constexpr char16_t kRenameLookLabel[] = u"Rename Look...";

    using Strings = StringArrayT<char16_t, char>;

    LControlEditDlg(LControl* parent, const Text& name);

    // ------------------------------------------------------------ the list of open editors
    // Opens the editor of a descriptor whose path (application skin full name, then the names of
    // its ancestors from the top-level control down) is given, or shows the open one and brings
    // it to the top. Empty for an empty descriptor or when no editor window could be made.
    static RCPtr<LControlEditDlg> ShowDialog(const RCPtr<LControlDescriptor>& descriptor, const Strings& path);
    // Opens the editor of a live control, or brings its open editor to the top.
    static RCPtr<LControlEditDlg> ShowDialog(const RCPtr<LControl>& control);
    // The open editor of a live control (by its descriptor's key); empty when there is none.
    static RCPtr<LControlEditDlg> FindEditor(const RCPtr<LControl>& control);
    // The editor key of a descriptor; empty for an empty descriptor.
    static WideString GetEditorKey(const RCPtr<LControlDescriptor>& descriptor);
    // The descriptor path of a live control: its application skin's full name, then its
    // ancestors' names from the top-level control down (its own name is not in it).
    static void GetControlPath(const RCPtr<LControl>& control, Strings& path);
    // True when at least one editor is open.
    static bool AreEditorsOpen();
    // Closes every open editor, last opened first. False, with the rest left open, at an editor
    // that a modal window runs over (that window is brought to the top) or whose closing was
    // refused; true when all closed (at once when none was open).
    static bool CloseAllEditors();
    // The open editors, first opened first.
    static uint32_t GetEditorCount();
    static RCPtr<LControlEditDlg> GetEditor(uint32_t index);

    // ------------------------------------------------------------ navigation
    // Opens the editor of the edited control's child of that name: the live child when there is
    // one, else the edited descriptor's sub-control. Empty when neither has the name.
    RCPtr<LControlEditDlg> ShowChildEditor(const WideString& name);
    // Opens the editor of the descendant that an item of the go-to-child menu stands for.
    RCPtr<LControlEditDlg> GoToChild(const RCPtr<LMenuItemDescriptor>& item);

    // ------------------------------------------------------------ loading
    // E_FAIL for an empty control; else it becomes the edited control and the information label
    // names it. 0.
    HRESULT SetRuntimeControl(const RCPtr<LControl>& control);
    // Loads every page from a private copy of the descriptor's registered counterpart. E_FAIL for
    // an empty descriptor or one without a registered counterpart (nothing changes). 0.
    HRESULT SetDescriptor(const RCPtr<LControlDescriptor>& descriptor);
    // The copy of the edited descriptor that tells whether there are edits; the caption loses
    // its count.
    void TakeSnapshot();
    // Renames the edited class in every registered descriptor, loads the dialog again and writes
    // the skin files at once (WriteSkinFiles' result). S_FALSE, nothing done, for an empty name or
    // one that begins with "*".
    HRESULT RenameClass(const WideString& newName);
    // Refills the skin and look page from the edited descriptor. 0.
    HRESULT UpdateSkinAndLookControls();

    // ------------------------------------------------------------ caption and menu
    // "ROOT" (or the declaring skin identifier), " : ", the class name, " : ", the control name;
    // "(*count) " in front while the edited descriptor differs from the snapshot.
    HRESULT UpdateCaption(uint32_t count);
    WideString GetCaption(uint32_t count) const;
    // Go-to-child is enabled only while the edited descriptor has sub-controls; every other
    // command keeps the state the menu gave it. 0.
    HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t index, const Text& name,
        MenuItemInfo& info) override;

    // ------------------------------------------------------------ fonts and tables
    // The font the live control uses now, as a new font descriptor.
    static RCPtr<LFontDescriptor> GetControlFont(const RCPtr<LControl>& control);
    // The font a control at the end of the path inherits and the application-level font of the
    // path's skin; neither is set when the path names no registered application skin.
    static void ComputeInheritedFonts(const Strings& path, RCPtr<LFontDescriptor>& inherited,
        RCPtr<LFontDescriptor>& application);
    // A new font descriptor of the application's default face, size and style.
    static RCPtr<LFontDescriptor> GetSystemFontDescriptor();
    RCPtr<LFontDescriptor> GetEffectiveFont() const;
    void GetInheritedFonts(RCPtr<LFontDescriptor>& inherited, RCPtr<LFontDescriptor>& application) const;
    // Appends one "NID_MENU_GOTO_CHILD" item per sub-control, with sub-items for theirs.
    static void FillChildrenMenu(const RCPtr<LMenuDescriptor>& menu, const RCPtr<LControlDescriptor>& descriptor);

    // ------------------------------------------------------------ what the dialog edits
    const RCPtr<LControl>& GetEditedControl() const noexcept { return m_editedControl; }
    const RCPtr<LControlDescriptor>& GetEditedDescriptor() const noexcept { return m_editedDescriptor; }
    const RCPtr<LControlDescriptor>& GetSavedDescriptor() const noexcept { return m_savedDescriptor; }
    const Strings& GetDescriptorPath() const noexcept { return m_descriptorPath; }
    const Strings& GetChildNames() const noexcept { return m_childNames; }
    const RCPtr<LStringTable>& GetEditedStringTable() const noexcept { return m_editedStringTable; }
    const RCPtr<LCreateParamTable>& GetEditedCreateParams() const noexcept { return m_editedCreateParams; }
    bool IsUpdating() const noexcept { return m_updating; }

    // ------------------------------------------------------------ live update, looks and closing
    static constexpr char16_t kLookIndexFormat[] = u"Look Index %02u:";
    static constexpr char16_t kNoActiveSuffixes[] = u"No Active Suffixes";
    static constexpr char16_t kLoadingLookListMessage[] = u"Loading LookList Edit Dialog...";
    static constexpr char16_t kLoadingLookMessage[] = u"Loading Look...";
    static constexpr char16_t kLoadingSkinMessage[] = u"Loading Skin...";
    static constexpr char16_t kSaveChangesCaption[] = u"Save Changes ";
    static constexpr char16_t kSaveChangesIntro[] = u"There are have been edits to this controls: ";
    static constexpr char16_t kSaveChangesQuestion[] = u"Would you like to save the Skin file ? ";
    // Makes the update-and-reskin request (with reload: update, reskin and reload) with the dialog
    // as payload and hands it to OnEditRequest at once; its result.
    int RequestUpdate(bool reload);
    // Carries the edited skin's looks into every other descriptor of that skin and the edited
    // descriptor into every other descriptor of the same control; the number of the latter.
    uint32_t CommitDescriptor();
    // The text of look i in the look choice: the live control's name for its look i, else
    // "Look Index %02u:" with i.
    WideString GetLookItemText(uint32_t index) const;
    // True while the edited descriptor differs from the snapshot.
    bool HasUnsavedEdits() const;
    // Edits that editors closed without writing the skin files left behind (names of those
    // editors, first closed first); cleared when the skin files have been written.
    static bool HasPendingEdits();
    static const Strings& GetPendingEditors();
    LLookEditPanel* GetOriginalLookPanel() const;
    LLookEditPanel* GetOverrideLookPanel() const;

    // ------------------------------------------------------------ control operations
    HRESULT Initialize() override;
    HRESULT RegisterNotifications() override;
    void OnDialogClosed() override;

    // ------------------------------------------------------------ handlers
    int OnPropertyValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnCommandEvent(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnEditRequest(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnLooksTabSelected(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnCopyTextDescriptor(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnRenameLook(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnAppEditsExported(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnGotoCommand(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);
    int OnFileExport(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&);

protected:
    ~LControlEditDlg() override;
    HRESULT ReleaseInternalReferences() override;

private:
    static RCPtr<LControlEditDlg> CreateEditorWindow();
    void Open(const WideString& key);
    bool TakeOffList();
    void SetInformationLabel(const WideString& controlName, const WideString& className);
    void RebuildChildrenMenu();
    using ChildrenMenuShape = std::vector<std::pair<uint32_t, WideString>>;
    static void CollectChildrenMenuShape(const RCPtr<LControlDescriptor>& descriptor, uint32_t depth,
        ChildrenMenuShape& shape);
    void RunClassRenameDialog();

    // Loading a descriptor, in this order.
    struct LayoutAxis {
        int32_t index; // 0 horizontal, 1 vertical
        const RCPtr<LSizeOrPositionPanel>& position;
        const RCPtr<LSizeOrPositionPanel>& size;
        const RCPtr<LSizeOrPositionPanel>& minimum;
        const RCPtr<LSizeOrPositionPanel>& maximum;
    };
    RCPtr<LLayoutDescriptor> CopyEditedDescriptor(const LControlDescriptor& registered, bool top);
    Strings SiblingsBefore() const;
    void CollectChildNames();
    void ShowAppearance(const LLayoutDescriptor& layout);
    void ShowPlacement(const LayoutAxis& axis, const LLayoutDescriptor& layout, const Strings& siblings, bool top);
    void LabelYPlacement();
    void ShowFont(bool top);
    void ShowClassPage();

    // The set-up, in this order.
    void BindMenuAndPages();
    void BindPageChildren();
    // What the bound children need before they show: read-only boxes, the look pages.
    void PrepareBoundChildren();
    void CheckShownTabButtons();
    void ListenToChildren();
    void ListenToApplication();
    void SetUpLookNameMenu();
    void ListenToOwnRequests();

    // Live update, looks and closing. An update runs its steps in this order.
    void RunUpdate(bool reload);
    void ApplyLayoutPage();
    void ApplyFontPage();
    void ApplyEditedLook(const RCPtr<LSkinDescriptor>& skin);
    void ApplyTables();
    // The number of registered descriptors the edit reached.
    uint32_t ApplyToControl();
    void RenameChildren(const RCPtr<LSkinDescriptor>& skin);
    void PostUpdate();
    void ChooseSkin();
    void RunSkinRenameDialog();
    void RunLookListDialog();
    void LoadSelectedLook();
    int ChooseLookBase();
    void ShowLookBaseName(const WideString& name);
    void SetLookItems(uint32_t count);
    void FillSkinNames();

    RCPtr<LControl> m_editedControl;
    RCPtr<LControlDescriptor> m_savedDescriptor;
    RCPtr<LControlDescriptor> m_editedDescriptor;
    Strings m_childNames;
    RCPtr<LMainMenu> m_mainMenu;
    RCPtr<LTabControl> m_tabControl;
    RCPtr<LScrollView> m_classPage;
    RCPtr<LScrollView> m_layoutPage;
    RCPtr<LScrollView> m_lookListPage;
    RCPtr<LButton> m_buttonClipToParent;
    RCPtr<LButton> m_buttonIsVisible;
    RCPtr<LButton> m_buttonIsEnabled;
    RCPtr<LButton> m_buttonIsScaled;
    RCPtr<LFontSelectionPanel> m_fontPanel;
    RCPtr<LSizeOrPositionPanel> m_xMaxSizeToControl;
    RCPtr<LSizeOrPositionPanel> m_xMinSizeToControl;
    RCPtr<LSizeOrPositionPanel> m_xPosition;
    RCPtr<LSizeOrPositionPanel> m_xSizeToControl;
    RCPtr<LSizeOrPositionPanel> m_yMaxSizeToControl;
    RCPtr<LSizeOrPositionPanel> m_yMinSizeToControl;
    RCPtr<LSizeOrPositionPanel> m_yPosition;
    RCPtr<LSizeOrPositionPanel> m_ySizeToControl;
    RCPtr<LTextBox> m_textBoxClassName;
    RCPtr<LButton> m_renameClassButton;
    RCPtr<LControlEditStringPropertyPanel> m_createParamsEditPanel;
    RCPtr<LControlEditStringPropertyPanel> m_stringsPanel;
    RCPtr<LControlEditStringPropertyPanel> m_panelViewChildren;
    RCPtr<LStringTable> m_editedStringTable;
    RCPtr<LCreateParamTable> m_editedCreateParams;
    RCPtr<LLabel> m_labelNumLooks;
    RCPtr<LComboBox> m_comboTextBoxSkin;
    RCPtr<LComboBox> m_comboBoxShowActiveSuffixes;
    RCPtr<LButton> m_buttonIsExternalFile;
    RCPtr<LControl> m_panelAddRemoveSelectLook;
    RCPtr<LButton> m_buttonEditLookList;
    RCPtr<LButton> m_buttonRenameSkin;
    RCPtr<LComboBox> m_comboBoxSelectedLook;
    RCPtr<LComboBox> m_comboBoxLookName;
    RCPtr<LTabControl> m_lookTabControl;
    // The two look editor panels (pages "originalLook" and "overrideLook").
    RCPtr<LControl> m_originalLook;
    RCPtr<LControl> m_overrideLook;
    Strings m_descriptorPath;
    // The go-to-child menu as last set in main-menu entry 1, and the children it was made for.
    RCPtr<LMenuDescriptor> m_childrenMenu;
    ChildrenMenuShape m_childrenMenuShape;
    bool m_updating = false;
    bool m_onList = false;
    bool m_isEventTarget = false;
};

} // namespace KX
