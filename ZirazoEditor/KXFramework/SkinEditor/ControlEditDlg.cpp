// The control editor's process-wide list of open editors: the key, opening and bringing forward,
// navigation to a child, closing them all and letting go of the list's references.

#include "KXFramework/SkinEditor/ControlEditDlg.h"

#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/WindowOSServices.h"
#include "KXFramework/SkinEditor/AppEditDlg.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/SkinEditor/SizeOrPositionPanel.h"
#include "KXFramework/Controls/TabControl.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"

namespace KX {

namespace {

// One list serves the whole process. It is built on the first call and returned by reference, so
// callers change the list itself. Open appends to it and TakeOffList removes from it, which keeps
// it in opening order.
RCPtrArray<LControlEditDlg>& OpenEditors()
{
    static RCPtrArray<LControlEditDlg> editors;
    return editors;
}

// Does nothing for an empty dialog, a dialog without a root window or a window without OS
// services. With show false the window is only raised.
void ShowAndBringToTop(const RCPtr<LControlEditDlg>& dialog, bool show)
{
    const RCPtr<LRootWindow> window = dialog ? dialog->GetRootWindowRef() : RCPtr<LRootWindow>();
    if (IWindowOSServices* services = window ? window->GetOSServices() : nullptr) {
        if (show)
            services->Show(1);
        services->BringToTop();
    }
}

// Works because Open makes the key the dialog's name; an open editor whose name is changed can no
// longer be found. The result is a reference of its own, so it stays valid when the list changes
// afterwards.
RCPtr<LControlEditDlg> FindByKey(const WideString& key)
{
    const RCPtrArray<LControlEditDlg>& editors = OpenEditors();
    for (uint32_t index = 0; index < editors.GetCount(); ++index)
        if (const RCPtr<LControlEditDlg>& editor = *editors.GetAt(index); editor && editor->GetName() == key)
            return editor;
    return RCPtr<LControlEditDlg>();
}

RCPtr<LControlDescriptor> DescriptorOf(const LControl& control)
{
    return RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(control.GetDescriptor().Get()));
}

// Empty for an empty descriptor, one without a skin, or an unknown name, so GoToChild can feed
// each result into the next call and test only the outcome.
RCPtr<LControlDescriptor> SubControlNamed(const RCPtr<LControlDescriptor>& descriptor, const WideString& name)
{
    const RCPtr<LSkinDescriptor>& skin = descriptor ? descriptor->GetSkinDescriptor() : RCPtr<LSkinDescriptor>();
    const int32_t index = skin ? skin->FindSubControlIndex(name) : -1;
    return index < 0 ? RCPtr<LControlDescriptor>() : *skin->GetSubControls()->GetAt(uint32_t(index));
}

} // namespace

LControlEditDlg::LControlEditDlg(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LControlEditDlg::~LControlEditDlg() = default;

// --- the key and the list ----------------------------------------------------------------------

WideString LControlEditDlg::GetEditorKey(const RCPtr<LControlDescriptor>& descriptor)
{
    if (!descriptor)
        return WideString();
    // The "|" after the class keeps class "A" with skin "BC" apart from class "AB" with skin "C".
    const WideString ownerClass = descriptor->GetOwnerClassName();
    WideString key = ownerClass.IsEmpty() ? WideString(u"ROOT|") : ownerClass + WideString(u"|");
    key += descriptor->GetOwnerSkinName();
    // This second "|" does for skin and control what the first does for class and skin: skin "S"
    // with control "Tx" gives "S|Tx", skin "ST" with control "x" gives "ST|x".
    key += WideString(u"|");
    key += descriptor->GetControlName();
    return key;
}

bool LControlEditDlg::AreEditorsOpen() { return OpenEditors().GetCount() > 0; }

uint32_t LControlEditDlg::GetEditorCount() { return OpenEditors().GetCount(); }

RCPtr<LControlEditDlg> LControlEditDlg::GetEditor(uint32_t index)
{
    return index < OpenEditors().GetCount() ? *OpenEditors().GetAt(index) : RCPtr<LControlEditDlg>();
}

RCPtr<LControlEditDlg> LControlEditDlg::FindEditor(const RCPtr<LControl>& control)
{
    if (!control)
        return RCPtr<LControlEditDlg>();
    return FindByKey(GetEditorKey(DescriptorOf(*control)));
}

// Does not look for duplicates: both ShowDialog overloads search for the key before they create a
// window. The internal count raised here belongs to the list's reference, and TakeOffList must
// lower it exactly once.
void LControlEditDlg::Open(const WideString& key)
{
    SetName(Text(key));
    OpenEditors().Add(RCPtr<LControlEditDlg>(this));
    IncrementInternalReferences();
    m_onList = true;
}

// Finds the dialog by identity, not by key. OnDialogClosed and ReleaseInternalReferences both call
// this; whichever comes second finds nothing and returns false, so the internal count is not
// lowered twice.
bool LControlEditDlg::TakeOffList()
{
    RCPtrArray<LControlEditDlg>& editors = OpenEditors();
    for (uint32_t index = 0; index < editors.GetCount(); ++index)
        if (editors.GetAt(index)->Get() == this) {
            // Takes over the list's reference until the return, so the dialog is not destroyed
            // while its members are still being written below.
            RCPtr<LControlEditDlg> removed;
            editors.RemoveItem(index, removed);
            m_onList = false;
            DecrementInternalReferences();
            return true;
        }
    return false;
}

// --- opening -----------------------------------------------------------------------------------

RCPtr<LControlEditDlg> LControlEditDlg::CreateEditorWindow()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr)
        return RCPtr<LControlEditDlg>();
    RCPtr<LRootWindow> window;
    const uint32_t options =
        RootWindowOptions::kTopLevel | RootWindowOptions::kSystemMenu | RootWindowOptions::kMinimizeBox;
    if (Failed(app->CreateRootWindowByName(WideString(kDescriptorName), GetSkinningDescriptor(), options, window)) ||
        !window)
        return RCPtr<LControlEditDlg>();
    // A root control of another class makes the cast null, so callers get the same empty result as
    // for a window that could not be made.
    return RCPtr<LControlEditDlg>(dynamic_cast<LControlEditDlg*>(window->GetRootControl().Get()));
}

// When the editor is already open, the path is ignored and nothing is loaded again, so edits in
// progress stay as they are.
RCPtr<LControlEditDlg> LControlEditDlg::ShowDialog(const RCPtr<LControlDescriptor>& descriptor, const Strings& path)
{
    if (!descriptor)
        return RCPtr<LControlEditDlg>();
    const WideString key = GetEditorKey(descriptor);
    if (const RCPtr<LControlEditDlg> open = FindByKey(key)) {
        ShowAndBringToTop(open, true);
        return open;
    }
    // Copied first: the path may belong to the editor that asks.
    const Strings pathCopy = path;
    const RCPtr<LControlEditDlg> dialog = CreateEditorWindow();
    if (!dialog)
        return RCPtr<LControlEditDlg>();
    const WaitCursor wait{WideString(kLoadingMessage)};
    ShowAndBringToTop(dialog, true);
    // The editor goes on the list before it loads, so a search for the key during loading already
    // finds it. The snapshot must come last: it is what later edits are compared with, so it has
    // to hold the loaded state.
    dialog->Open(key);
    dialog->m_descriptorPath = pathCopy;
    dialog->SetDescriptor(descriptor);
    dialog->TakeSnapshot();
    return dialog;
}

RCPtr<LControlEditDlg> LControlEditDlg::ShowDialog(const RCPtr<LControl>& control)
{
    const WaitCursor wait{WideString(kLoadingMessage)};
    // Comes before the test for an empty control because FindEditor accepts one and returns empty.
    if (const RCPtr<LControlEditDlg> open = FindEditor(control)) {
        ShowAndBringToTop(open, false);
        return open;
    }
    if (!control)
        return RCPtr<LControlEditDlg>();
    // No path is stored by this overload itself; ShowChildEditor and GoToChild work it out from
    // the live control when they fall back to descriptors.
    const RCPtr<LControlEditDlg> dialog = CreateEditorWindow();
    if (!dialog)
        return RCPtr<LControlEditDlg>();
    ShowAndBringToTop(dialog, true);
    const RCPtr<LControlDescriptor> descriptor = DescriptorOf(*control);
    dialog->Open(GetEditorKey(descriptor));
    dialog->SetRuntimeControl(control);
    dialog->SetDescriptor(descriptor);
    dialog->TakeSnapshot();
    return dialog;
}

// --- paths and children ------------------------------------------------------------------------

void LControlEditDlg::GetControlPath(const RCPtr<LControl>& control, Strings& path)
{
    path.RemoveAll();
    if (!control)
        return;
    // Starts at the control itself, so a control without a parent still supplies the descriptor
    // that leads to the application skin.
    const LControl* top = control.Get();
    for (const LControl* ancestor = control->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        // Inserting at the front while walking outward puts the outermost name first. For "ok" in
        // "panel" in "main" under skin "S", the path grows from "panel" to "main", "panel" and
        // ends as "S", "main", "panel".
        path.InsertAt(0, ancestor->GetName());
        top = ancestor;
    }
    if (const RCPtr<LControlDescriptor> descriptor = DescriptorOf(*top))
        if (const RCPtr<LAppSkin> skin = descriptor->FindAppSkin())
            path.InsertAt(0, skin->GetFullName());
}

RCPtr<LControlEditDlg> LControlEditDlg::ShowChildEditor(const WideString& name)
{
    if (m_editedControl) {
        if (const RCPtr<LControl> child = m_editedControl->GetChildControl(Text(name)))
            return ShowDialog(child);
        // The live control lacks this child, so the search goes on in the descriptor; the path is
        // refreshed first because the child's path is built from it.
        GetControlPath(m_editedControl, m_descriptorPath);
    }
    if (!m_editedDescriptor)
        return RCPtr<LControlEditDlg>();
    // A path leaves out its own control's name, so the child's path is this editor's path plus the
    // edited control's name. The copy keeps this editor's own path unchanged.
    Strings childPath = m_descriptorPath;
    childPath.Add(m_editedDescriptor->GetControlName());
    const RCPtr<LControlDescriptor> child = SubControlNamed(m_editedDescriptor, name);
    return child ? ShowDialog(child, childPath) : RCPtr<LControlEditDlg>();
}

RCPtr<LControlEditDlg> LControlEditDlg::GoToChild(const RCPtr<LMenuItemDescriptor>& item)
{
    // Labels from the chosen item out to the outermost one, which names the menu entry that
    // holds the children, not a control.
    Strings labels;
    for (RCPtr<LMenuDescriptor> level(item.Get()); level;) {
        auto* menuItem = dynamic_cast<LMenuItemDescriptor*>(level.Get());
        if (menuItem == nullptr)
            break;
        labels.Add(menuItem->GetLabel());
        level = menuItem->GetParent();
    }
    if (labels.GetCount() == 0)
        return RCPtr<LControlEditDlg>();
    // The outermost label was added last, so shortening the list drops it. Item "c" under "b"
    // under entry "Go" gives "c", "b", "Go", and "c", "b" remain; choosing the entry itself leaves
    // nothing to open.
    labels.SetCount(labels.GetCount() - 1);
    if (labels.GetCount() == 0)
        return RCPtr<LControlEditDlg>();

    if (m_editedControl) {
        RCPtr<LControl> control = m_editedControl;
        // Runs backward because the labels are stored innermost first: "b" is looked up before
        // "c". The test precedes the decrement, so the unsigned index does not wrap inside the
        // body, and the walk stops at the first child that is missing.
        for (uint32_t index = labels.GetCount(); index-- > 0 && control;)
            control = control->GetChildControl(Text(*labels.GetAt(index)));
        if (control)
            return ShowDialog(control);
        GetControlPath(m_editedControl, m_descriptorPath);
    }
    if (!m_editedDescriptor)
        return RCPtr<LControlEditDlg>();
    RCPtr<LControlDescriptor> target = m_editedDescriptor;
    Strings path = m_descriptorPath;
    path.Add(m_editedDescriptor->GetControlName());
    for (uint32_t index = labels.GetCount(); index-- > 0;) {
        target = SubControlNamed(target, *labels.GetAt(index));
        if (!target)
            return RCPtr<LControlEditDlg>();
        path.Add(*labels.GetAt(index));
    }
    // The loop also added the target's own name, which a path must not contain. With path "S",
    // "main", edited control "panel" and labels "b", "c", the target "c" gets "S", "main",
    // "panel", "b".
    path.SetCount(path.GetCount() - 1);
    return ShowDialog(target, path);
}

// --- closing -----------------------------------------------------------------------------------

bool LControlEditDlg::CloseAllEditors()
{
    for (uint32_t remaining = OpenEditors().GetCount(); remaining > 0;) {
        --remaining;
        // Closing one editor can take others off the list. If three are open and closing index 2
        // also removes another, the count is 1, so index 1 is skipped and index 0 comes next.
        if (remaining >= OpenEditors().GetCount())
            continue;
        // These references keep the dialog and its window usable after EndDialog, which takes the
        // editor off the list; the window is still needed for its key queue.
        const RCPtr<LControlEditDlg> editor = *OpenEditors().GetAt(remaining);
        const RCPtr<LRootWindow> window = editor ? editor->GetRootWindowRef() : RCPtr<LRootWindow>();
        if (window)
            if (const RCPtr<LRootWindow> modal = LDialog::GetModalChild(*window)) {
                if (IWindowOSServices* services = modal->GetOSServices())
                    services->BringToTop();
                return false;
            }
        if (!editor || !editor->EndDialog(DialogResults::kNone))
            return false;
        if (window)
            window->ProcessKeyQueue(false);
    }
    return true;
}

void LControlEditDlg::OnDialogClosed()
{
    // Keeps the dialog alive until the base class has finished, since TakeOffList gives up the
    // list's reference.
    const RCPtr<LControlEditDlg> self(this);
    TakeOffList();
    LDialog::OnDialogClosed();
}

HRESULT LControlEditDlg::ReleaseInternalReferences()
{
    const RCPtr<LControlEditDlg> self(this);
    // The count is lowered only while the box still points to this dialog; if it has another
    // target, that link is not this dialog's to undo. As in TakeOffList, the count goes down
    // before the reference is let go.
    if (m_isEventTarget && m_comboBoxLookName && m_comboBoxLookName->GetEventTarget().Get() == this) {
        DecrementInternalReferences();
        m_comboBoxLookName->SetEventTarget(RCPtr<LNotificationReceiver>());
    }
    // Cleared so that a repeated call does not lower the count for the same link again.
    m_isEventTarget = false;
    TakeOffList();
    return LDialog::ReleaseInternalReferences();
}

} // namespace KX
