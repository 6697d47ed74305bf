// The editor kinds of list items.

#include "KXFramework/Controls/List/ListBoxEditor.h"

#include "KXFramework/Application/WaitCursor.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"

namespace KX::ListBoxEditor {

namespace {

using ChoiceList = LRCPtrArray<LTaggableObject>;

constexpr char16_t kEditorName[] = u"editable";
constexpr char16_t kListItemPrefix[] = u"LIST_ITEM_";
constexpr char16_t kLoadingMessage[] = u"Loading Editable List Item...";

// A number field's value as a row shows it: whole units, no fraction digits.
WideString NumberText(const LNumericUpDown& field)
{
    return WideString::Format(u"%0.0f", field.GetCurrentValue());
}

bool StartsWith(const WideString& text, const WideString& prefix)
{
    // The length test comes first so that a text shorter than the prefix is rejected before Mid is
    // asked for more characters than there are.
    return text.GetLength() >= prefix.GetLength() && text.Mid(0, prefix.GetLength()) == prefix;
}

} // namespace

LComboBox* AsComboBox(LControl* editor)
{
    return dynamic_cast<LComboBox*>(editor);
}

LTextBox* AsTextBox(LControl* editor)
{
    return dynamic_cast<LTextBox*>(editor);
}

LNumericUpDown* AsNumberField(LControl* editor)
{
    return dynamic_cast<LNumericUpDown*>(editor);
}

const WideChar* CommitNotification(LControl& editor)
{
    if (AsTextBox(&editor))
        return NID_TEXTBOX_VALIDATED;
    if (AsComboBox(&editor))
        return NID_SELECTION_CHANGE;
    if (AsNumberField(&editor))
        return NID_VALUE_CHANGE;
    return nullptr;
}

// A combo gives the text of its selected item, not what its own text reads, so a combo with no
// selection (index below 0) commits an empty string. A control of no editor kind also gives an
// empty string.
WideString CommittedText(LControl& editor)
{
    if (AsTextBox(&editor))
        return editor.GetText();
    if (LComboBox* combo = AsComboBox(&editor)) {
        const int32_t selected = combo->GetSelectedIndex();
        return selected >= 0 ? TextOfStringable(combo->GetItem(selected).text.Get()) : WideString();
    }
    if (const LNumericUpDown* field = AsNumberField(&editor))
        return NumberText(*field);
    return WideString();
}

void PutText(LControl& editor, const WideString& text)
{
    if (LTextBox* box = AsTextBox(&editor)) {
        box->SetText(text);
        return;
    }
    if (LComboBox* combo = AsComboBox(&editor)) {
        const RCPtr<LListBox> list = combo->GetListBox();
        // The index the list finds for the text becomes the combo's selection; a combo without a
        // list gets -1, no selection.
        combo->SetSelectedIndex(list ? list->SelectMatchingItem(text, -1, true) : -1);
        return;
    }
    if (LNumericUpDown* field = AsNumberField(&editor))
        if (text != NumberText(*field))
            field->SetNormalizedValue(field->ValueToNormalized(text.ToDouble()));
}

void TakeItemText(LListBoxItem& item, LRefCountedObject* textObject, const WideString& shown, bool& listPending)
{
    if (LComboBox* combo = AsComboBox(item.GetEditor().Get())) {
        if (dynamic_cast<ChoiceList*>(textObject)) {
            // The flag is raised here and lowered neither here nor in LoadPendingChoices, so its
            // owner has to reset it once the choices are loaded.
            listPending = true;
        } else {
            // A plain text replaces the choices: the selection goes before the items it points
            // into, and the text is set last so that it is what remains.
            combo->SetSelectedIndex(-1);
            combo->SetItemCount(0);
            combo->SetText(shown);
        }
    }
    item.SetEditorText(shown);
}

void LoadPendingChoices(LListBoxItem& item, LRefCountedObject* textObject,
    const RCPtr<LNotificationHandler<LListBoxItem>>& handler)
{
    LComboBox* combo = AsComboBox(item.GetEditor().Get());
    auto* choices = dynamic_cast<ChoiceList*>(textObject);
    if (!combo || !choices)
        return;
    const RCPtr<LRCPtrArray<LRefCountedObject>> items = LRCPtrArray<LRefCountedObject>::Create();
    // The choices are copied into an array of the base object type that SetItemTexts is given; the
    // objects themselves are shared, not cloned.
    for (uint32_t index = 0; index < choices->GetCount(); ++index)
        items->Add(RCPtr<LRefCountedObject>(choices->GetAt(index)->Get()));
    // The name goes along because it holds the combo's own text: LListBox::OnItemEdited stores an
    // edited text as the name of the choice list.
    items->SetName(choices->GetName());
    const WaitCursor wait{WideString(kLoadingMessage)};
    const RCPtr<LNotificationDistributor> source(combo);
    // The disabler is used just when the handler really maps this combo's selection change;
    // without a handler or a mapping the combo is filled directly.
    if (handler && handler->IsMapped(source.Get(), NID_SELECTION_CHANGE)) {
        CAutoNotificationDisabler<LListBoxItem> quiet(handler, source, NID_SELECTION_CHANGE);
        combo->SetItemTexts(items);
    } else {
        combo->SetItemTexts(items);
    }
}

HRESULT ApplyListItemParams(LListBoxItem& item)
{
    LNumericUpDown* field = AsNumberField(item.GetChildControl(WideString(kEditorName)).Get());
    const LControl* list = item.GetParent();
    if (!field)
        return S_FALSE;
    CreateParamEntries entries;
    const WideString prefix(kListItemPrefix);
    if (list && list->GetDescriptor() && list->GetDescriptor()->GetCreateParams())
        for (const auto& [id, entry] : list->GetDescriptor()->GetCreateParams()->GetEntries())
            if (StartsWith(id, prefix))
                entries[id.Mid(int32_t(prefix.GetLength()))] = entry;
    // With no parent list, descriptor or matching parameter the table is empty, and the field is
    // still given it; its result is returned as it is.
    return LNumericUpDown::ApplyCreateParams(LCreateParamTable::Create(entries), *field);
}

} // namespace KX::ListBoxEditor
