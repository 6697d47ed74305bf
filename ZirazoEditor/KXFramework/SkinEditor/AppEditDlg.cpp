/*
 * Runs the one open application descriptor editor from its creation to its closing. Opening clones
 * the control factory's descriptor into a working copy, fills the panels from it and takes a
 * second clone as the saved state. Panel notifications change the working copy, hand it to the
 * factory and refresh the title, whose mark comes from comparing the two clones. m_updating is set
 * while the code itself fills controls, so that loading is not taken for an edit. A successful
 * write of the skin files renews the saved state, and closing may trigger that write after a
 * question.
 */
#include "KXFramework/SkinEditor/AppEditDlg.h"

#include "KXFramework/SkinEditor/AppChildrenPanel.h"
#include "KXFramework/SkinEditor/AppSkinsPanel.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ControlClasses.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/SkinEditor/SourceGeneration.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Notification/NotificationCenter.h"

#include <cstdio>

namespace KX {

namespace {

constexpr char16_t kLoadingMessage[] = u"Loading App Edit Dialog...";
constexpr char16_t kWritingMessage[] = u"Writing Skin Files...";

// The slot is a function static, made at first use. It holds a counted reference, so the editor
// lives at least until ForgetOpenEditor empties it.
RCPtr<LAppEditDlg>& OpenEditorSlot()
{
    static RCPtr<LAppEditDlg> editor;
    return editor;
}

// The shipped skins and children panels; tests may install their own calls.
AppEditorPanelCalls ShippedPanelCalls()
{
    // Each call casts the plain LControl to the panel class it needs. A control of another class
    // gives the failure answer of that call: E_FAIL, a null skin or index -1.
    AppEditorPanelCalls calls;
    calls.setSkinList = [](LControl& panel, const RCPtr<LApplicationDescriptor>& descriptor) {
        auto* skins = dynamic_cast<LAppSkinsPanel*>(&panel);
        return skins ? skins->SetApplicationDescriptor(descriptor) : E_FAIL;
    };
    calls.selectedSkin = [](LControl& panel) {
        auto* skins = dynamic_cast<LAppSkinsPanel*>(&panel);
        return skins ? skins->GetSelectedSkin() : RCPtr<LAppSkin>();
    };
    calls.selectedIndex = [](LControl& panel) {
        auto* skins = dynamic_cast<LAppSkinsPanel*>(&panel);
        return skins ? skins->GetSelectedSkinIndex() : -1;
    };
    calls.setChildrenSkin = [](LControl& panel, const RCPtr<LAppSkin>& skin) {
        auto* children = dynamic_cast<LAppChildrenPanel*>(&panel);
        return children ? children->SetAppSkin(skin) : E_FAIL;
    };
    return calls;
}

// One table for the whole process, which starts with the shipped calls. SetPanelCalls may leave
// single entries empty, so callers test an entry before they call it.
AppEditorPanelCalls& PanelCalls()
{
    static AppEditorPanelCalls calls = ShippedPanelCalls();
    return calls;
}

// Null when the parent is null, the child is missing or the child is not a T. Taking a null parent
// lets Initialize look up a child inside a container without testing the container first.
template <class T>
RCPtr<T> ChildAs(const LControl* parent, const char16_t* name)
{
    if (parent == nullptr)
        return RCPtr<T>();
    return RCPtr<T>(dynamic_cast<T*>(parent->GetChildControl(LControl::Text(name)).Get()));
}

// Null before there is a framework app; callers have to test the result.
RCPtr<LControlFactory> Factory()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app != nullptr ? app->GetControlFactory() : RCPtr<LControlFactory>();
}

WideString HexResult(HRESULT result)
{
    // The text needs 11 characters with its terminator, so 16 are enough. E_FAIL becomes
    // "0x80004005".
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return WideString(text);
}

} // namespace

// --- opening ---------------------------------------------------------------------------------

RCPtr<LAppEditDlg> LAppEditDlg::GetOpenEditor() { return OpenEditorSlot(); }

void LAppEditDlg::SetPanelCalls(const AppEditorPanelCalls& calls)
{
    // An empty table puts the shipped panels' calls back, so a test's stand-ins never outlive it.
    const bool empty = !calls.setSkinList && !calls.selectedSkin && !calls.selectedIndex && !calls.setChildrenSkin;
    // The table is replaced as a whole: if only selectedSkin is given, the other three calls
    // become empty and are not filled from the shipped ones.
    PanelCalls() = empty ? ShippedPanelCalls() : calls;
}

RCPtr<LAppEditDlg> LAppEditDlg::ShowDialog()
{
    const WaitCursor wait{WideString(kLoadingMessage)};
    // An open editor is only shown and raised. Load is not run again, so its unsaved edits stay as
    // they are.
    if (const RCPtr<LAppEditDlg> open = OpenEditorSlot()) {
        if (const RCPtr<LRootWindow> window = open->GetRootWindowRef())
            if (IWindowOSServices* services = window->GetOSServices()) {
                services->Show(1);
                services->BringToTop();
            }
        return open;
    }
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr)
        return RCPtr<LAppEditDlg>();
    RCPtr<LRootWindow> window;
    const uint32_t options =
        RootWindowOptions::kTopLevel | RootWindowOptions::kSystemMenu | RootWindowOptions::kMinimizeBox;
    // Both the result and the window pointer are tested, since the code below uses the window at
    // once. The window's own look comes from the skinning skin, not from the skin being edited.
    if (Failed(app->CreateRootWindowByName(WideString(kDescriptorName), GetSkinningDescriptor(), options, window)) ||
        !window)
        return RCPtr<LAppEditDlg>();
    RCPtr<LAppEditDlg> dialog(dynamic_cast<LAppEditDlg*>(window->GetRootControl().Get()));
    if (!dialog)
        return RCPtr<LAppEditDlg>();
    if (IWindowOSServices* services = window->GetOSServices()) {
        services->Show(1);
        services->BringToTop();
    }
    // Slot, flag and internal reference are set together here and undone together by
    // ForgetOpenEditor. An early return above leaves none of them set, so a failed opening does
    // not block the next one.
    OpenEditorSlot() = dialog;
    dialog->m_isOpenEditor = true;
    dialog->IncrementInternalReferences();
    dialog->Load();
    return dialog;
}

// Runs once for each new editor, after the window exists, because TakeSnapshot ends by writing the
// window title. Without an app or factory the working copy is null, and the steps that need it are
// skipped.
void LAppEditDlg::Load()
{
    const RCPtr<LControlFactory> factory = Factory();
    m_workingDescriptor = CloneApplicationDescriptor(factory ? factory->GetApplicationDescriptor()
                                                             : RCPtr<LApplicationDescriptor>());
    if (m_appNameBox && m_workingDescriptor) {
        // OnAppNameValidating returns early while this is set, so putting the name into the box
        // cannot come back as a rename.
        m_updating = true;
        m_appNameBox->SetText(Text(m_workingDescriptor->GetName()));
        m_updating = false;
    }
    if (m_panelSkins && PanelCalls().setSkinList)
        PanelCalls().setSkinList(*m_panelSkins, m_workingDescriptor);
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const int32_t running = app != nullptr ? app->GetCurrentSkinIndex() : -1;
    // The sign is tested before the cast, because -1 as uint32_t would be 4294967295. With three
    // skins, indices 0 to 2 are shown and 3 is passed over.
    if (m_workingDescriptor && running >= 0 && uint32_t(running) < m_workingDescriptor->GetAppSkins().GetCount())
        ShowSkin(*m_workingDescriptor->GetAppSkins().GetAt(uint32_t(running)));
    // Taken last, so that whatever filling the panels did to the working copy belongs to the saved
    // state and does not count as an unsaved edit.
    TakeSnapshot();
}

// --- set-up ----------------------------------------------------------------------------------

HRESULT LAppEditDlg::Initialize()
{
    // The base result is kept and returned at the end; the set-up below runs even when the base
    // call failed.
    const HRESULT result = LDialog::Initialize();
    CreateHandler();
    m_mainMenu = ChildAs<LMainMenu>(this, u"mainMenu");
    if (m_mainMenu)
        m_mainMenu->SetMenuOwner(GetMenuItemUpdater());
    // The font and skins panels are children of this container, not of the dialog, so they are
    // looked up through it.
    const RCPtr<LControl> skinAndFont = ChildAs<LControl>(this, u"panelSkinAndFont");
    m_panelFont = ChildAs<LFontSelectionPanel>(skinAndFont.Get(), u"panelFont");
    m_panelStringTable = ChildAs<LControlEditStringPropertyPanel>(this, u"panelStringTable");
    m_panelSkins = ChildAs<LControl>(skinAndFont.Get(), u"panelSkins");
    m_panelAppChildren = ChildAs<LControl>(this, u"panelAppChildren");
    const RCPtr<LControl> appName = ChildAs<LControl>(this, u"panelAppName");
    m_appNameBox = ChildAs<LTextBox>(appName.Get(), u"textBox");

    // Turns a typed child pointer into the distributor pointer that AddHandler takes as the
    // notification's source.
    const auto source = [](const auto& child) { return RCPtr<LNotificationDistributor>(child.Get()); };
    m_handler->AddHandler(&LAppEditDlg::OnAppNameValidating, 0, source(m_appNameBox), NID_TEXTBOX_VALIDATING);
    m_handler->AddHandler(&LAppEditDlg::OnDescriptorValueChange, 0, source(m_panelSkins), NID_VALUE_CHANGE);
    m_handler->AddHandler(&LAppEditDlg::OnSkinSelectionChange, 0, source(m_panelSkins), NID_SELECTION_CHANGE);
    // The font panel has its own handler because it edits a clone: the chosen font must be copied
    // into the skin before the common change handling runs.
    m_handler->AddHandler(&LAppEditDlg::OnSkinFontChange, 0, source(m_panelFont), NID_VALUE_CHANGE);
    m_handler->AddHandler(&LAppEditDlg::OnDescriptorValueChange, 0, source(m_panelAppChildren), NID_VALUE_CHANGE);
    m_handler->AddHandler(&LAppEditDlg::OnDescriptorValueChange, 0, source(m_panelStringTable), NID_VALUE_CHANGE);
    m_handler->AddHandler(&LAppEditDlg::OnDialogClosing, 0, RCPtr<LNotificationDistributor>(this), NID_DIALOG_CLOSING);
    return result;
}

// Adds the menu handlers before the base class registers. Without a handler or a root window they
// are left out, and the base call still runs.
HRESULT LAppEditDlg::RegisterNotifications()
{
    // The menu commands arrive on the root window.
    if (m_handler)
        if (const RCPtr<LRootWindow> window = GetRootWindowRef()) {
            const RCPtr<LNotificationDistributor> source(window.Get());
            m_handler->AddHandler(&LAppEditDlg::OnExportStringTables, 0, source, NID_MENU_GOTO_STRING_TABLE_EDITOR);
            m_handler->AddHandler(&LAppEditDlg::OnImportStringTables, 0, source, NID_MENU_IMPORT_STRING_TABLES);
            m_handler->AddHandler(&LAppEditDlg::OnFileExport, 0, source, NID_MENU_FILE_EXPORT);
            // The constant's text is NID_MENU_GOTO_CHILD, the same as
            // LAppChildrenPanel::kGoToChildNotification. The root window as source is what ties
            // this handler to the main menu's command.
            m_handler->AddHandler(&LAppEditDlg::OnGotoChild, 0, source, NID_MENU_GOTO_CHILD_APP);
        }
    return LDialog::RegisterNotifications();
}

LAppEditDlg::~LAppEditDlg() = default;

// Reached both from the dialog's closing and from the release of its references. The flag is
// cleared first, so a second or nested call returns at once and the internal reference is given
// back only once. Emptying the slot may drop the last reference, so callers hold one of their own.
void LAppEditDlg::ForgetOpenEditor()
{
    if (!m_isOpenEditor)
        return;
    m_isOpenEditor = false;
    DecrementInternalReferences();
    if (OpenEditorSlot().Get() == this)
        OpenEditorSlot() = RCPtr<LAppEditDlg>();
}

HRESULT LAppEditDlg::ReleaseInternalReferences()
{
    // Keeps the object alive until the base call has returned, even if the slot held the last
    // other reference.
    const RCPtr<LAppEditDlg> self(this);
    ForgetOpenEditor();
    return LDialog::ReleaseInternalReferences();
}

void LAppEditDlg::OnDialogClosed()
{
    // The window goes at its next idle step; a request meanwhile opens a new editor.
    const RCPtr<LAppEditDlg> self(this);
    ForgetOpenEditor();
    LDialog::OnDialogClosed();
}

// --- showing ---------------------------------------------------------------------------------

void LAppEditDlg::ShowSkin(const RCPtr<LAppSkin>& skin)
{
    if (!skin)
        return;
    // Covers the whole filling of the panels. OnDescriptorValueChange and OnSkinFontChange return
    // early meanwhile; otherwise showing a skin would be applied to the factory as an edit. A new
    // return added below must clear the flag first, or later edits would be ignored.
    m_updating = true;
    if (skin->GetFont() && m_panelFont) {
        // Stays as Create made it when there is no app or the app's default font cannot be read.
        RCPtr<LFontDescriptor> systemFont = LFontDescriptor::Create();
        WideString face;
        float size = 0.0f;
        int32_t style = 0;
        if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp(); app && Succeeded(app->GetDefaultFont(face, size, style))) {
            systemFont->family = face;
            systemFont->size = size;
            systemFont->style = style;
        }
        // The panel gets a clone, so its changes leave the skin alone until OnSkinFontChange
        // stores them.
        m_panelFont->SetFontSelection(skin->GetFont()->Clone(), systemFont, RCPtr<LFontDescriptor>(), false);
    }
    if (m_panelAppChildren && PanelCalls().setChildrenSkin)
        PanelCalls().setChildrenSkin(*m_panelAppChildren, skin);
    m_mainMenu = ChildAs<LMainMenu>(this, u"mainMenu");
    const RCPtr<LMenuDescriptor> goToChildMenu = BuildGoToChildMenu(*skin);
    if (m_panelStringTable)
        m_panelStringTable->SetAppSkin(m_workingDescriptor, skin->GetFullName());
    // The index counts from zero, so 1 is the second entry. A null menu leaves the present entry
    // in place.
    if (goToChildMenu)
        m_mainMenu->SetSubMenu(1, goToChildMenu);
    m_updating = false;
}

bool LAppEditDlg::HasUnsavedChanges() const
{
    // String tables are shared by the working and the saved copy, so a changed text looks the same
    // in both and IsEqual cannot find it. This flag reports such changes instead.
    if (m_stringTablesModified)
        return true;
    // With a copy missing there is nothing to compare: one null and one not counts as changed,
    // both null as unchanged.
    if (!m_workingDescriptor || !m_savedDescriptor)
        return static_cast<bool>(m_workingDescriptor) != static_cast<bool>(m_savedDescriptor);
    return !m_savedDescriptor->IsEqual(*m_workingDescriptor);
}

// Built afresh from the present state on each call. An application named Demo gives "Edit
// Application: Demo", and "Edit Application: Demo(*)" with unsaved changes.
WideString LAppEditDlg::GetTitle() const
{
    WideString title(kTitlePrefix);
    if (m_workingDescriptor)
        title += m_workingDescriptor->GetName();
    if (HasUnsavedChanges())
        title += WideString(kUnsavedMark);
    return title;
}

void LAppEditDlg::UpdateTitle()
{
    const WideString title = GetTitle();
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!window)
        return;
    // The title is kept in two places, the root control's text and the operating system's window
    // text, and both are set here so that they agree.
    if (const RCPtr<LControl>& root = window->GetRootControl())
        root->SetText(Text(title));
    if (IWindowOSServices* services = window->GetOSServices())
        services->SetWindowText(title);
}

void LAppEditDlg::TakeSnapshot()
{
    // A clone, not a second pointer: later edits of the working copy must not reach the saved one,
    // or the two would never differ.
    m_savedDescriptor = CloneApplicationDescriptor(m_workingDescriptor);
    UpdateTitle();
}

// --- edits -----------------------------------------------------------------------------------

RCPtr<LAppSkin> LAppEditDlg::SelectedSkin() const
{
    return m_panelSkins && PanelCalls().selectedSkin ? PanelCalls().selectedSkin(*m_panelSkins) : RCPtr<LAppSkin>();
}

// This is how edits get to the files: WriteFiles saves the descriptor held by the factory, not
// m_workingDescriptor. Does nothing without a factory.
void LAppEditDlg::ApplyWorkingDescriptor()
{
    if (const RCPtr<LControlFactory> factory = Factory())
        factory->SetApplicationDescriptor(m_workingDescriptor);
}

// Answers 0 when the notification is not for it or comes from Load, and 1 once the name has been
// dealt with.
int LAppEditDlg::OnAppNameValidating(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!m_workingDescriptor || m_updating || !notification)
        return 0;
    auto* params = dynamic_cast<const LTextValidationParams*>(notification->GetPayload().Get());
    if (params == nullptr)
        return 0;
    // The verdict goes back through the payload, which is handed out as const, so the const has to
    // be cast away to write to it.
    auto& editable = const_cast<LTextValidationParams&>(*params);
    // An empty name is never stored. The previous text is put back and accepted, and the
    // descriptor keeps its name.
    if (editable.m_text.IsEmpty()) {
        editable.m_text = editable.m_previousText;
        editable.m_accepted = true;
    } else {
        m_workingDescriptor->SetName(editable.m_text);
        ApplyWorkingDescriptor();
    }
    UpdateTitle();
    return 1;
}

int LAppEditDlg::OnSkinSelectionChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const RCPtr<LAppSkin> selected = SelectedSkin();
    if (!selected || !m_workingDescriptor)
        return 1;
    // Held by value, since the name is used again after ShowSkin has refilled the panels.
    const AppSkinName name = selected->GetName();
    if (const RCPtr<LAppSkin> skin = m_workingDescriptor->FindAppSkinByName(name))
        ShowSkin(skin);
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const int32_t running = app != nullptr ? app->GetCurrentSkinIndex() : -1;
    const RCPtrArray<LAppSkin>& skins = m_workingDescriptor->GetAppSkins();
    // Cleared before the range test, so it stays false without an app or with an index outside the
    // working copy. If skin 1 is running, selecting skin 1 sets it and selecting a differently
    // named skin clears it.
    m_selectedSkinIsRunning = false;
    if (running >= 0 && uint32_t(running) < skins.GetCount()) {
        const AppSkinName& runningName = (*skins.GetAt(uint32_t(running)))->GetName();
        // Both names are looked up in the working copy and the resulting skins compared, so the
        // names themselves need not be compared.
        m_selectedSkinIsRunning = m_workingDescriptor->FindAppSkinByName(runningName) ==
                                  m_workingDescriptor->FindAppSkinByName(name);
    }
    return 1;
}

// The common end of the descriptor edits, also called by OnSkinFontChange once the font is stored.
int LAppEditDlg::OnDescriptorValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_updating)
        return 1;
    // Must come before SetSkin, so that the factory already has the edited descriptor when the
    // running skin is activated again.
    ApplyWorkingDescriptor();
    if (m_selectedSkinIsRunning && m_panelSkins && PanelCalls().selectedIndex)
        if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp()) {
            const int32_t index = PanelCalls().selectedIndex(*m_panelSkins);
            if (index >= 0)
                app->SetSkin(index);
        }
    UpdateTitle();
    return 1;
}

// Tests m_updating itself, because the test in OnDescriptorValueChange would come only after the
// font had been stored.
int LAppEditDlg::OnSkinFontChange(const RCPtr<LNotificationDistributor>& distributor,
                                  const RCPtr<LNotification>& notification)
{
    if (m_updating || !m_panelFont)
        return 1;
    RCPtr<LFontDescriptor> font;
    bool inherits = false;
    m_panelFont->GetFontSelection(font, inherits);
    const RCPtr<LAppSkin> selected = SelectedSkin();
    if (selected)
        selected->SetFont(font ? ConstRCPtr<LFontDescriptor>(font->Clone())
                               : ConstRCPtr<LFontDescriptor>(LFontDescriptor::Create()));
    return OnDescriptorValueChange(distributor, notification);
}

// --- closing ---------------------------------------------------------------------------------

int LAppEditDlg::OnDialogClosing(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    auto* args = notification ? dynamic_cast<const LCancelArgs*>(notification->GetPayload().Get()) : nullptr;
    if (args == nullptr)
        return 0;
    // The control editors go first; one that refuses, or stays open, keeps this editor open
    // with nothing asked and nothing written.
    int32_t cancel = LControlEditDlg::CloseAllEditors() && !LControlEditDlg::AreEditorsOpen() ? 0 : 1;
    // Asked only when the control editors have closed. Without an app no question can be shown,
    // and the dialog closes without writing.
    if (cancel == 0 && HasUnsavedChanges())
        if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp()) {
            const int32_t answer =
                app->ShowMessageBox(WideString(kSaveQuestion), WideString(kSaveCaption), Platform::MessageBoxType::kYesNoCancel);
            // Yes closes only after a successful write and Cancel keeps the editor open. Any other
            // answer closes without writing the files; edits already handed to the factory are not
            // taken back here.
            if (answer == DialogResults::kYes) {
                // A failed write has shown its message; the editor stays open with its edits.
                if (Failed(WriteFiles()))
                    cancel = 1;
            } else if (answer == DialogResults::kCancel)
                cancel = 1;
        }
    // The decision travels in the payload, 1 to refuse and 0 to let the dialog close. The return
    // value is 0 either way.
    args->cancel = cancel;
    return 0;
}

bool LAppEditDlg::TryClose()
{
    // Closing empties the open-editor slot, so this reference keeps the dialog valid for the
    // window lookup after EndDialog.
    const RCPtr<LAppEditDlg> self(this);
    if (!EndDialog(DialogResults::kNone))
        return false;
    if (const RCPtr<LRootWindow> window = GetRootWindowRef())
        window->ProcessKeyQueue(false);
    return true;
}

// --- writing ---------------------------------------------------------------------------------

int LAppEditDlg::OnFileExport(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The result can be dropped here, since WriteFiles reports a failure to the user itself.
    WriteFiles();
    return 0;
}

HRESULT LAppEditDlg::WriteFiles()
{
    const WaitCursor wait{WideString(kWritingMessage)};
    const RCPtr<LControlFactory> factory = Factory();
    // Stands for the case without a factory: no step runs, and the message names the application
    // descriptor with error 0x80004005.
    HRESULT result = E_FAIL;
    const char* step = "the application descriptor";
    // A writer that throws (an unregistered class, say) fails the write like an error result.
    const auto run = [&](const char* name, const auto& write) {
        // After the first failure the remaining steps are skipped and neither step nor result
        // changes, so the message names the step that failed. If the control classes document
        // fails, the two source steps do not run; files written by earlier steps are not undone.
        if (Failed(result))
            return;
        step = name;
        try {
            result = write();
        } catch (...) {
            result = E_FAIL;
        }
    };
    if (factory) {
        // Has to be set before the first run call, which would otherwise see the initial E_FAIL
        // and skip its work.
        result = S_OK;
        run("the application descriptor", [&] { return factory->Save(factory->GetApplicationDescriptor()); });
        run("the control classes document", [] { return SkinUtils::WriteControlClasses(); });
        run("the control class registrations", [] { return SkinUtils::WriteControlClassRegistrations(); });
        run("the skeleton sources", [] { return SkinUtils::WriteSkeletonSources(); });
    }
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (Failed(result)) {
        const WideString folder = SkinUtils::IsSkinFolderSet() ? SkinUtils::GetSkinFolder() : WideString(u"(not set)");
        if (app != nullptr)
            app->ShowMessageBox(WideString(u"The skin files could not be written to the folder ") + folder +
                                    WideString(u" while writing ") + WideString(step) + WideString(u": error ") +
                                    HexResult(result) + WideString(u"."),
                WideString(kWriteFailedCaption), Platform::MessageBoxType::kIconError);
        // The saved copy and m_stringTablesModified are left alone on failure, so the changes
        // still count as unsaved and can be written again.
        UpdateTitle();
        return result;
    }
    // Cleared before TakeSnapshot, which rebuilds the title; with the flag still set the title
    // would keep its unsaved mark.
    m_stringTablesModified = false;
    RCPtr<LNotification> exported;
    LNotification::Create(exported, NID_APP_EDITS_EXPORTED, ConstRCPtr<LRefCountedObject>());
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && exported)
        center->PostNotification(exported);
    TakeSnapshot();
    return S_OK;
}

// --- process-wide ----------------------------------------------------------------------------

RCPtr<LAppSkin> GetSkinningDescriptor()
{
    // Each link may be null (app, factory, descriptor), and the result is then null as well.
    // ShowDialog passes it on as the skin of the editor's own window.
    const RCPtr<LControlFactory> factory = Factory();
    const RCPtr<LApplicationDescriptor> descriptor =
        factory ? factory->GetApplicationDescriptor() : RCPtr<LApplicationDescriptor>();
    return descriptor ? descriptor->FindAppSkinByName(AppSkinName(SkinEditorAppSkinName())) : RCPtr<LAppSkin>();
}

RCPtr<LApplicationDescriptor> CloneApplicationDescriptor(const RCPtr<LApplicationDescriptor>& source)
{
    if (!source)
        return RCPtr<LApplicationDescriptor>();
    RCPtrArray<LAppSkin> skins;
    for (uint32_t index = 0; index < source->GetAppSkins().GetCount(); ++index) {
        const RCPtr<LAppSkin>& skin = *source->GetAppSkins().GetAt(index);
        // Null skins, and null controls below, are left out, so later entries move up: of the
        // entries A, null, B the copy holds B at index 1 instead of 2.
        if (!skin)
            continue;
        RCPtrArray<LControlDescriptor> controls;
        for (uint32_t child = 0; child < skin->GetControls().GetCount(); ++child)
            if (const RCPtr<LControlDescriptor>& control = *skin->GetControls().GetAt(child))
                controls.Add(control->Duplicate(WideString()));
        const ConstRCPtr<LFontDescriptor> font =
            skin->GetFont() ? ConstRCPtr<LFontDescriptor>(skin->GetFont()->Clone()) : ConstRCPtr<LFontDescriptor>();
        // Name, font and controls are the copy's own, but the string table is passed on as the
        // same object. Text changes therefore show in both descriptors, which is why
        // HasUnsavedChanges needs a flag for them.
        skins.Add(LAppSkin::Create(skin->GetName(), font, skin->GetStringTable(), controls));
    }
    RCPtr<LApplicationDescriptor> copy = LApplicationDescriptor::Create(source->GetName(), skins);
    copy->SetLocales(source->GetLocales());
    // The application's font is passed on as the source returns it, unlike the skin fonts, which
    // are cloned above.
    copy->SetFont(source->GetFont());
    if (copy->GetCurrentLanguage() != source->GetCurrentLanguage())
        copy->SetLanguage(source->GetCurrentLanguage(), 0);
    return copy;
}

HRESULT WriteSkinFiles()
{
    // The local reference keeps the editor alive for the whole write, including a message box
    // shown on failure.
    const RCPtr<LAppEditDlg> editor = LAppEditDlg::GetOpenEditor();
    return editor ? editor->WriteFiles() : E_FAIL;
}

} // namespace KX
