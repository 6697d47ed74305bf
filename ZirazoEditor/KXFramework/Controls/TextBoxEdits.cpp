// Deleting, the four edit requests over the clipboard service, and the context menu that sends
// them.

#include "KXFramework/Controls/TextBox.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/System/ShellOpen.h"

namespace KX {

namespace {

// One menu entry: the id EditLabel looks its label up by, and the notification name that
// EditKindOf later turns back into an edit kind. An entry added here needs its name in EditKindOf
// too, or IsCommandEnabled answers S_FALSE for it.
struct EditMenuItem {
    const char16_t* stringId;
    const WideChar* notification;
};

// Top to bottom.
constexpr EditMenuItem kEditMenu[] = {
    {u"EDIT_CUT", NID_EDIT_CUT_REQ},
    {u"EDIT_COPY", NID_EDIT_COPY_REQ},
    {u"EDIT_PASTE", NID_EDIT_PASTE_REQ},
    {u"EDIT_DELETE", NID_EDIT_DELETE_REQ},
};

// Null while no application object exists; ReadClipboardText and CopySelection both test for that.
LClipboard* GetClipboardService()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetClipboard().Get() : nullptr;
}

// The clipboard's text; false when it holds none.
bool ReadClipboardText(WideString& text)
{
    LClipboard* clipboard = GetClipboardService();
    const RCPtr<LRefCountedObject> contents = clipboard ? clipboard->GetText() : RCPtr<LRefCountedObject>();
    const ConstRCPtr<WrappedString> wrapped = AsWrapperStringable(ConstRCPtr<LRefCountedObject>(contents));
    // The contents may be something other than wrapped text, or nothing at all; text then keeps
    // its old value.
    if (!wrapped)
        return false;
    text = *wrapped;
    return true;
}

// A label of the application's table, else of the framework's built-in one; empty when neither has it.
WideString EditLabel(const LFrameworkApp& app, const char16_t* id)
{
    WideString label;
    // The application's label wins, so a program can reword the menu without touching the
    // framework's table.
    if (const ConstRCPtr<LStringTable>& table = app.GetApplicationStringTable(); table && table->GetString(WideString(id), label))
        return label;
    if (const RCPtr<LControlFactory>& factory = app.GetControlFactory())
        if (const RCPtr<LStringTable> builtIn = factory->GetFrameworkStringTable())
            builtIn->GetString(WideString(id), label);
    return label;
}

// Maps a notification name to the kind that CanPerformEdit and PerformEdit switch on; -1 marks a
// name that is no edit request.
int32_t EditKindOf(const LControl::Text& name)
{
    if (name == NID_EDIT_DELETE_REQ)
        return LTextBox::kEditDelete;
    if (name == NID_EDIT_CUT_REQ)
        return LTextBox::kEditCut;
    if (name == NID_EDIT_COPY_REQ)
        return LTextBox::kEditCopy;
    if (name == NID_EDIT_PASTE_REQ)
        return LTextBox::kEditPaste;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- deleting

bool LTextBox::DeleteRange(int32_t index, int32_t count)
{
    // The result is true when nothing was deleted and false after a successful delete, the reverse
    // of what a caller might expect.
    if (m_readOnly)
        return true;
    Text newText = GetText();
    // An index equal to the length passes, so deleting at the very end is a valid request that
    // removes nothing.
    if (index < 0 || count < 0 || uint32_t(index) > newText.GetLength())
        return true;
    newText.Delete(uint32_t(index), uint32_t(count));
    // Holds a reference across SetText, so the box is still there for the caret call even if the
    // change drops the last outside reference.
    const RCPtr<LTextBox> keepAlive(this);
    if (SetText(newText, false) != S_OK)
        return true;
    // Forced, because deleting after the caret leaves its index as it was while the text around it
    // has changed; the caret's rectangle and the scroll position must still be worked out anew.
    SetCaretPosition(index, true);
    return false;
}

void LTextBox::DeleteSelection()
{
    if (m_selectionLength == 0)
        return;
    // The start is copied before SetText, which may change the selection members, and is where the
    // caret goes afterwards.
    const int32_t start = m_selectionStart;
    const Text& text = GetText();
    // Joins what lies before and after the selection: "hello" with start 1 and length 3 gives "h"
    // + "o".
    const Text newText = text.Mid(0, uint32_t(start)) + text.Mid(start + m_selectionLength);
    const RCPtr<LTextBox> keepAlive(this);
    if (SetText(newText, false) == S_OK)
        SetCaretPosition(start, true);
}

// ---------------------------------------------------------------- edit requests

bool LTextBox::CanPerformEdit(int32_t kind)
{
    // Copying leaves the text alone, so it is the one edit a read-only box still allows.
    if (m_readOnly && kind != kEditCopy)
        return false;
    if (kind == kEditDelete || kind == kEditCut || kind == kEditCopy)
        return m_selectionLength != 0;
    WideString pasted;
    if (!ReadClipboardText(pasted))
        return false;
    // A limit of 0 means no limit. The selection is subtracted because pasting replaces it: with a
    // limit of 10, 8 characters, 3 of them selected, and 5 on the clipboard, 8 + 5 - 3 = 10 still
    // fits.
    return m_maxLength == 0
        || m_maxLength >= GetTextLength() + int32_t(pasted.GetLength()) - m_selectionLength;
}

// Carries out one edit and reports S_OK or a failure code; a missing selection or a clipboard
// without text gives E_FAIL.
int32_t LTextBox::PerformEdit(int32_t kind)
{
    const RCPtr<LTextBox> keepAlive(this);
    switch (kind) {
    case kEditDelete:
        if (m_selectionLength == 0)
            return E_FAIL;
        DeleteSelection();
        return S_OK;
    case kEditCut:
        // The copy comes first, since DeleteSelection removes the very characters it reads.
        if (!CopySelection())
            return E_FAIL;
        DeleteSelection();
        return S_OK;
    case kEditCopy:
        return CopySelection() ? S_OK : E_FAIL;
    case kEditPaste: {
        WideString pasted;
        if (!ReadClipboardText(pasted))
            return E_FAIL;
        return PasteText(pasted);
    }
    default:
        return E_FAIL;
    }
}

bool LTextBox::CopySelection()
{
    if (m_selectionLength == 0)
        return false;
    // Takes its own copy of the selected characters, so the clipboard's object does not depend on
    // the box's later text.
    const Text selected = GetText().Mid(m_selectionStart, uint32_t(m_selectionLength));
    if (LClipboard* clipboard = GetClipboardService())
        clipboard->SetText(RCPtr<LRefCountedObject>(new WrappedString(selected)));
    return true;
}

int32_t LTextBox::PasteText(const Text& text)
{
    // Works on a copy, as a single-line box strips carriage returns and line feeds: two lines "a"
    // and "b" arrive as "ab". The length is taken after that, so the limit counts what is really
    // inserted.
    Text pasted = text;
    if (!m_multiLine) {
        pasted.Remove(Text(u"\r"));
        pasted.Remove(Text(u"\n"));
    }
    const int32_t added = int32_t(pasted.GetLength());
    const int32_t length = GetTextLength();
    if (m_selectionLength == 0) {
        // Text that would exceed the limit is refused whole, not cut to fit.
        if (m_maxLength != 0 && m_maxLength < added + length)
            return E_FAIL;
        const Text& current = GetText();
        const Text newText = current.Mid(0, uint32_t(m_caret)) + pasted + current.Mid(m_caret);
        if (SetText(newText, false) != S_OK)
            return E_FAIL;
        SetCaretPosition(m_caret + added, true);
        return S_OK;
    }
    if (m_maxLength != 0 && m_maxLength < length - m_selectionLength + added)
        return E_FAIL;
    const int32_t start = m_selectionStart;
    const Text& current = GetText();
    const Text newText = current.Mid(0, uint32_t(start)) + pasted + current.Mid(start + m_selectionLength);
    const HRESULT result = SetText(newText, false);
    SetCaretPosition(start + added, true);
    ClearSelection();
    return result;
}

// ---------------------------------------------------------------- the context menu

HRESULT LTextBox::RegisterNotifications()
{
    // The control base's registrations include the idle step that blinks the caret.
    const HRESULT result = LScrollView::RegisterNotifications();
    // The labels are looked up now and stored in the menu, so a later change of string table shows
    // only after the menu is built again.
    BuildContextMenu();
    return result;
}

void LTextBox::BuildContextMenu()
{
    const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!app)
        return;
    const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    // Inserting at the current item count appends, which keeps the order of kEditMenu.
    for (const EditMenuItem& item : kEditMenu)
        menu->InsertItem(menu->GetItemCount(), EditLabel(*app, item.stringId), WideString(item.notification), 1, 0);
    m_contextMenu = menu;
}

HRESULT LTextBox::IsCommandEnabled(const RCPtr<LMenuDescriptor>&, int32_t, const Text& name, bool& enabled)
{
    const int32_t kind = EditKindOf(name);
    // S_FALSE leaves enabled untouched, so the caller's own default stands for names that are no
    // edit request.
    if (kind < 0)
        return S_FALSE;
    // A right click gives the box the focus before its menu opens, so the box is the edit target.
    enabled = (kind == kEditCopy || !m_readOnly) && CanPerformEdit(kind);
    return S_OK;
}

bool LTextBox::IsCommandEnabled(const Text& command)
{
    // Starts as true, so a command the box does not know counts as enabled.
    bool enabled = true;
    IsCommandEnabled(m_contextMenu, -1, command, enabled);
    return enabled;
}

} // namespace KX
