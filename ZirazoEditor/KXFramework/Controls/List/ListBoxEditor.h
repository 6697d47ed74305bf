#pragma once
// What a list item does with its editor child "editable", by the editor's kind: the commit
// notification it listens to, the text a commit gives, how a text is put into the editor, and
// the choices a combo editor loads from the item's list. The kinds are a text box, a combo box
// and a numeric up-down; another control is no editor kind and is left alone.

#include "KXFramework/Controls/List/ListBoxItem.h"

namespace KX {

class LComboBox;
class LNumericUpDown;
class LTextBox;

namespace ListBoxEditor {

LComboBox* AsComboBox(LControl* editor);
LTextBox* AsTextBox(LControl* editor);
LNumericUpDown* AsNumberField(LControl* editor);
// Null for a control of no editor kind.
const WideChar* CommitNotification(LControl& editor);
WideString CommittedText(LControl& editor);
// Puts the text into the editor (the caller silences the commit).
void PutText(LControl& editor, const WideString& text);
// The item took a new text object: a combo editor marks a list of choices as pending, or drops
// its choices and shows the text; then the item's SetEditorText.
void TakeItemText(LListBoxItem& item, LRefCountedObject* textObject, const WideString& shown, bool& listPending);
// Fills a combo editor from the item's list of choices with its selection notification silenced,
// the wait cursor showing meanwhile.
void LoadPendingChoices(LListBoxItem& item, LRefCountedObject* textObject,
    const RCPtr<LNotificationHandler<LListBoxItem>>& handler);
// The parent list's "LIST_ITEM_" parameters, the prefix removed, given to a numeric up-down editor
// (found by name: the item's create parameters come before its editor is bound); 1 for another editor.
HRESULT ApplyListItemParams(LListBoxItem& item);

} // namespace ListBoxEditor
} // namespace KX
