/*
 * Shows one of three kinds of editable data as rows of a multi-column list: create parameters,
 * localized strings or the child controls of a descriptor. Initialize picks the mode from the
 * child controls it finds, and later one of the setters hands in the data, which a refill method
 * copies into rows. Button clicks ask for input or confirmation, change the data object itself,
 * send NID_VALUE_CHANGE and then fill the list again from that object. The refills set m_updating
 * so that OnItemEdited ignores what they cause. A context menu in the child mode leads from a row
 * to that child's own editor.
 */
#include "KXFramework/SkinEditor/ControlEditStringPropertyPanel.h"

#include "KXFramework/SkinEditor/AddEditControlDlg.h"
#include "KXFramework/SkinEditor/AddEditCreateParamEntryDlg.h"
#include "KXFramework/SkinEditor/AddEditStringTableEntryDlg.h"
#include "KXFramework/SkinEditor/ControlEditDlg.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorEdits.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/List/ListBoxEditor.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/SkinEditor/SkinFileLookup.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KX {

// The names serve as keys as well as display text: AddLanguages puts them in the combo box and
// LanguageItem finds the identifier again by comparing the text. The identifiers are compared with
// the application's locales and index the strings of a table entry.
const LControlEditStringPropertyPanel::Language LControlEditStringPropertyPanel::kLanguages[kLanguageCount] = {
    {u"English", 9}, {u"French", 12}, {u"Italian", 16}, {u"German", 7}, {u"Spanish", 10},
    {u"Simplified Chinese", 4}, {u"Traditional Chinese", 0x7C04}, {u"Japanese", 17}, {u"Korean", 18},
    {u"Portugese", 22}, {u"Brazilian Portugese", 0x416}, {u"Russian", 25}, {u"Turkish", 31}, {u"Polish", 21},
    {u"Swedish", 29}};

namespace {

// The names of the child controls that one mode binds, and the column headers it falls back on
// when the panel's properties give none.
struct ModeChildren {
    const char16_t* add;
    const char16_t* edit;
    const char16_t* remove;
    const char16_t* list;
    const char16_t* leftHeader;
    const char16_t* rightHeader;
};

// Indexed directly by m_mode, so the rows must stay in the order of the mode constants: create
// parameters, strings, children. Initialize also probes rows 0 and 1 by number.
constexpr ModeChildren kModeNames[] = {
    {u"buttonAddCreateParam", u"buttonEditCreateParam", u"buttonRemoveCreateParam",
     u"listBox2ColumnSortableCreateParams", u"CREATE PARAM ID", u"VALUE"},
    {u"buttonAddStringTableEntry", u"buttonEditStringTableEntry", u"buttonRemoveStringTableEntry",
     u"listBox2ColumnSortableStringTable", u"STRING ID", u"VALUE"},
    {u"buttonAddChild", u"buttonEditChild", u"buttonRemoveChild", u"childViewMultiColumnListBox", u"CHILD CLASS",
     u"CHILD NAME"},
};

// The set is a function-local static, so it is built on first use and shared by every panel. It is
// returned by reference so that SetEntryDialogs can swap it in place.
LControlEditStringPropertyPanel::EntryDialogs& Dialogs()
{
    static LControlEditStringPropertyPanel::EntryDialogs dialogs;
    return dialogs;
}

LControlEditStringPropertyPanel::GoToChildHook& GoToChild()
{
    // The control editor that holds the panel opens the child's editor.
    static LControlEditStringPropertyPanel::GoToChildHook hook = [](LControl& root, const WideString& childName) {
        // Under a root of another type the cast gives null and the request does nothing.
        if (auto* editor = dynamic_cast<LControlEditDlg*>(&root))
            editor->ShowChildEditor(childName);
    };
    return hook;
}

// Gives null both when no child has the name and when the child has another type, so the bound
// members have to be tested before use.
template <class T>
RCPtr<T> Find(const LControl& parent, const char16_t* name)
{
    return RCPtr<T>(dynamic_cast<T*>(parent.GetChildControl(WideString(name)).Get()));
}

// Ascending by UTF-16 code units, upper-case letters before lower-case.
bool CodeUnitLess(const WideString& a, const WideString& b)
{
    // The lengths are passed explicitly, so the comparison doesn't depend on a terminator. When
    // one text is the start of the other, the shorter comes first: "AB" before "ABC".
    return std::u16string_view(a.GetConstBuffer(), size_t(a.GetLength())) < std::u16string_view(b.GetConstBuffer(), size_t(b.GetLength()));
}

// Leading blanks, an optional sign, then digits up to the first other character; 0 without digits.
int32_t ParseOrder(const WideString& text)
{
    const std::u16string_view view(text.GetConstBuffer(), size_t(text.GetLength()));
    size_t at = 0;
    while (at < view.size() && (view[at] == u' ' || view[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < view.size() && (view[at] == u'-' || view[at] == u'+'))
        negative = view[at++] == u'-';
    // For "  -12px" the blanks leave at on 2, the sign sets negative, value goes 1, then 12, the
    // "p" ends the loop and the result is -12.
    int64_t value = 0;
    while (at < view.size() && view[at] >= u'0' && view[at] <= u'9' && value < 1000000000)
        value = value * 10 + (view[at++] - u'0');
    return int32_t(negative ? -value : value);
}

WideString Decimal(int32_t value)
{
    return WideString(std::to_string(value).c_str());
}

bool HasLocale(const LApplicationDescriptor& application, uint32_t language)
{
    const Array<uint32_t>& locales = application.GetLocales();
    for (uint32_t index = 0; index < locales.GetCount(); ++index)
        if (*locales.GetAt(index) == language)
            return true;
    return false;
}

// Null when there is no running application or it has no control factory. RefillLanguages accepts
// that null and then treats no language as listed.
RCPtr<LApplicationDescriptor> FactoryApplication()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app && app->GetControlFactory() ? app->GetControlFactory()->GetApplicationDescriptor()
                                           : RCPtr<LApplicationDescriptor>();
}

} // namespace

// Returns the set that was in force before, so a caller can put it back later by passing it in
// again. A member left empty makes the matching edit method use the built-in dialog.
LControlEditStringPropertyPanel::EntryDialogs LControlEditStringPropertyPanel::SetEntryDialogs(EntryDialogs dialogs)
{
    std::swap(Dialogs(), dialogs);
    return dialogs;
}

// Swaps like SetEntryDialogs. An empty hook switches the menu command off, because
// OnContextMenuItem tests the hook before calling it.
LControlEditStringPropertyPanel::GoToChildHook LControlEditStringPropertyPanel::SetGoToChildHook(GoToChildHook hook)
{
    std::swap(GoToChild(), hook);
    return hook;
}

void LControlEditStringPropertyPanel::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                          const RCPtr<LNotification>& notification)
{
    // The names of menu choices come from the menu descriptor and are known only at run time, so
    // they are looked up in the set that SetUpContextMenu filled. A match is consumed here and
    // does not reach the base class.
    if (IsInitialized() && notification && m_menuNotifications.count(WideString(notification->GetName()))) {
        OnContextMenuItem(distributor, notification);
        return;
    }
    LClientWithHandler::ReceiveNotification(distributor, notification);
}

HRESULT LControlEditStringPropertyPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    try {
        // The add button tells the modes apart; a panel with neither of the first two counts as a
        // child list. The mode has to be settled before BindChildren and SetHeaders, since both
        // index kModeNames with it.
        m_mode = GetChildControl(WideString(kModeNames[0].add))   ? kModeCreateParams
                 : GetChildControl(WideString(kModeNames[1].add)) ? kModeStrings
                                                                     : kModeChildren;
        BindChildren();
        SetHeaders();
        if (m_mode == kModeStrings) {
            // The names go in before the combo box is listened to, so this first fill cannot reach
            // OnLanguageChange through the registrations below.
            AddLanguages();
            Listen(RCPtr<LControl>(m_languages.Get()), NID_SELECTION_CHANGE,
                   &LControlEditStringPropertyPanel::OnLanguageChange);
            Listen(RCPtr<LControl>(m_languages.Get()), NID_ITEM_CHECK_CHANGE,
                   &LControlEditStringPropertyPanel::OnLanguageChange);
        }
        if (m_mode == kModeChildren) {
            Listen(RCPtr<LControl>(m_list.Get()), NID_ITEM_RIGHT_CLICK, &LControlEditStringPropertyPanel::OnListRightClick);
            SetUpContextMenu();
            SetUpNumericColumns();
        }
        // All three buttons share one handler, which finds out from the distributor which one was
        // clicked.
        for (const RCPtr<LButton>* button : {&m_add, &m_edit, &m_remove})
            Listen(RCPtr<LControl>(button->Get()), NID_LEFT_CLICK, &LControlEditStringPropertyPanel::OnButtonClick);
        Listen(RCPtr<LControl>(m_list.Get()), NID_ITEM_EDITED, &LControlEditStringPropertyPanel::OnItemEdited);
        Listen(RCPtr<LControl>(m_list.Get()), NID_SELECTION_CHANGE,
               &LControlEditStringPropertyPanel::OnListSelectionChange);
    } catch (const std::runtime_error&) {
        // Turns std::runtime_error into a failure code; exceptions of other types still leave the
        // method.
        return E_FAIL;
    }
    return S_OK;
}

void LControlEditStringPropertyPanel::BindChildren()
{
    const ModeChildren& names = kModeNames[m_mode];
    m_add = Find<LButton>(*this, names.add);
    m_edit = Find<LButton>(*this, names.edit);
    m_remove = Find<LButton>(*this, names.remove);
    m_list = Find<LMultiColumnListBox>(*this, names.list);
    // In the other two modes m_languages is not bound here, which is why the string methods test
    // it along with the list.
    if (m_mode == kModeStrings)
        m_languages = Find<LCheckedComboBox>(*this, u"checkedComboBoxLanguage");
}

void LControlEditStringPropertyPanel::SetHeaders()
{
    if (!m_list)
        return;
    const ModeChildren& names = kModeNames[m_mode];
    const WideString left = GetStringProperty(WideString(u"COLUMN_LEFT_HEADER"));
    const WideString right = GetStringProperty(WideString(u"COLUMN_RIGHT_HEADER"));
    // A header given as a property of the panel wins over the mode's default. Just the first two
    // columns are set, so the order columns of the child list keep the headers they have.
    m_list->SetColumnHeaderText(0, left.IsEmpty() ? WideString(names.leftHeader) : left);
    m_list->SetColumnHeaderText(1, right.IsEmpty() ? WideString(names.rightHeader) : right);
}

void LControlEditStringPropertyPanel::AddLanguages()
{
    if (!m_languages)
        return;
    for (const Language& language : kLanguages)
        m_languages->AddString(WideString(language.name));
}

// Installs the panel's context menu and collects the notification names that ReceiveNotification
// should treat as menu choices.
void LControlEditStringPropertyPanel::SetUpContextMenu()
{
    RCPtrArray<LMenuDescriptor> menus;
    GetContextMenus(menus);
    // The menu is used when there is exactly one. With none or several, no context menu is set and
    // no names are collected.
    if (menus.GetCount() != 1)
        return;
    const RCPtr<LMenuDescriptor> menu = *menus.GetAt(0);
    SetContextMenu(menu);
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
        if (!item)
            continue;
        // An item without sub-items contributes its own name; one with sub-items contributes
        // theirs instead. The walk goes two levels deep, so names further down are not collected.
        if (!item->HasItems()) {
            m_menuNotifications.insert(item->GetNotificationName());
            continue;
        }
        for (uint32_t sub = 0; sub < item->GetItemCount(); ++sub)
            if (const RCPtr<LMenuItemDescriptor> subItem = item->GetItem(sub))
                m_menuNotifications.insert(subItem->GetNotificationName());
    }
    // Items without a notification name leave an empty string in the set. If it stayed, a
    // notification with an empty name would be taken for a menu choice.
    m_menuNotifications.erase(WideString());
}

void LControlEditStringPropertyPanel::SetUpNumericColumns()
{
    if (!m_list)
        return;
    // Columns 2, 3 and 4 hold the layout order, tab stop and z-order of a child, in the order
    // RefillChildren writes them.
    for (int32_t column = 2; column <= 4; ++column) {
        const RCPtr<LListBox> list = m_list->GetColumn(column);
        if (!list)
            continue;
        // Rows that are there already had their controls made before anyone listened, so each is
        // passed to the handler in a notification built here. Rows made later arrive through the
        // Listen call below.
        for (uint32_t row = 0; row < list->GetRowCount(); ++row) {
            RCPtr<LNotification> created;
            LNotification::Create(created, NID_ITEM_CONTROL_CREATED,
                                  ConstRCPtr<LRefCountedObject>(list->GetRowControl(int32_t(row)).Get()));
            OnItemControlCreated(RCPtr<LNotificationDistributor>(list.Get()), created);
        }
        Listen(RCPtr<LControl>(list.Get()), NID_ITEM_CONTROL_CREATED, &LControlEditStringPropertyPanel::OnItemControlCreated);
    }
}

// Sets up the number field of one order cell. Items whose editor is not a number field, and lists
// other than columns 2 to 4, are left alone.
int LControlEditStringPropertyPanel::OnItemControlCreated(const RCPtr<LNotificationDistributor>& distributor,
                                                          const RCPtr<LNotification>& notification)
{
    const auto* item = notification ? dynamic_cast<const LListBoxItem*>(notification->GetPayload().Get()) : nullptr;
    LNumericUpDown* box = item ? ListBoxEditor::AsNumberField(item->GetEditor().Get()) : nullptr;
    if (!box || !m_list)
        return 0;
    int32_t column = -1;
    // The column is found by identity. The cast makes both sides pointers to the same base type,
    // so that the comparison is between like addresses.
    for (int32_t index = 2; index <= 4; ++index)
        if (static_cast<LNotificationDistributor*>(m_list->GetColumn(index).Get()) == distributor.Get())
            column = index;
    if (column < 0)
        return 0;
    // Each step of an arrow writes the orders and reloads the descriptors: held down, it would
    // do so many times a second.
    for (const RCPtr<LButton>& step : {box->GetButtonUp(), box->GetButtonDown()})
        if (step)
            step->m_autoRepeat = false;
    // Column 2, the layout order, starts at 0, while tab stop and z-order may go down to -999. All
    // three end at 999.
    box->SetRange(column == 2 ? 0.0 : -999.0, 999.0, 0);
    return 0;
}

// Adds one row at the end, with the cells in column order. The callers pass two cells for
// parameters and strings and five for children; m_list must be set.
void LControlEditStringPropertyPanel::AppendRow(std::initializer_list<WideString> cells)
{
    RCPtrArray<LRefCountedObject> row;
    for (const WideString& cell : cells)
        row.Add(CreateStringable(cell));
    m_list->InsertRow(m_list->GetItemCount(), row);
}

// Edit and Remove work on the selected row and are disabled without one. Add needs no row, so its
// state is not touched.
void LControlEditStringPropertyPanel::EnableRowButtons()
{
    const bool selected = m_list && m_list->GetSelectedIndex() >= 0;
    if (m_edit)
        m_edit->SetEnabled(selected);
    if (m_remove)
        m_remove->SetEnabled(selected);
}

// Leaves an existing selection alone, so a refill can first restore the earlier row and then call
// this as a fallback. An empty list stays without a selection.
void LControlEditStringPropertyPanel::SelectFirstRowWhenNone()
{
    if (m_list->GetItemCount() > 0 && m_list->GetSelectedIndex() < 0)
        m_list->SetSelectedIndex(0, -1, true);
}

// Selects the row that moved into the place of a removed one, or the last row if there is none.
// After removing row 4 of five, count is 4 and the clamp gives 3; after removing row 1 it gives 1.
// The test for zero is needed because std::clamp is undefined when its upper bound, here -1, lies
// below the lower one.
void LControlEditStringPropertyPanel::SelectRowOrBefore(int32_t row)
{
    const int32_t count = m_list->GetItemCount();
    if (count > 0)
        m_list->SetSelectedIndex(std::clamp(row, 0, count - 1), -1, true);
}

// Lets go of what was edited before a setter stores its new object. The setters take their
// argument by reference, so a caller that hands in one of these members must pass a copy: this
// would otherwise empty the argument before it is stored.
void LControlEditStringPropertyPanel::ReleaseEdited()
{
    m_descriptor = RCPtr<LControlDescriptor>();
    m_strings = RCPtr<LStringTable>();
    m_createParams = RCPtr<LCreateParamTable>();
}

// The table is stored before the mode is tested, so after E_FAIL the panel holds the new table but
// shows nothing of it. A null table is refused first and leaves everything as it was.
HRESULT LControlEditStringPropertyPanel::SetCreateParamTable(const RCPtr<LCreateParamTable>& table)
{
    if (!table)
        return E_INVALIDARG;
    ReleaseEdited();
    m_createParams = table;
    if (m_mode != kModeCreateParams || !m_list)
        return E_FAIL;
    RefillCreateParams();
    return S_OK;
}

// Rebuilds the rows from m_createParams, which must be set, as must m_list. The values are read
// back from the table, so the list shows what it really holds after an edit.
void LControlEditStringPropertyPanel::RefillCreateParams()
{
    m_updating = true;
    // The refill that follows each edit keeps the row the edit selected.
    const WideString selected = SelectedText(0);
    m_list->RemoveAllItems();
    std::vector<WideString> ids;
    for (const auto& [id, entry] : m_createParams->GetEntries())
        ids.push_back(id);
    // The rows follow this sort rather than the order in which the table keeps its entries.
    std::sort(ids.begin(), ids.end(), CodeUnitLess);
    for (const WideString& id : ids) {
        WideString value;
        m_createParams->FindParam(id, value);
        AppendRow({id, value});
    }
    // The row is looked up again by its ID because its index may have changed. If the ID is gone,
    // as after a removal, the first row is selected instead.
    const int32_t kept = selected.IsEmpty() ? -1 : m_list->FindItem(selected, 0, true);
    if (kept >= 0)
        m_list->SetSelectedIndex(kept, -1, true);
    SelectFirstRowWhenNone();
    EnableRowButtons();
    m_updating = false;
}

// Edits a table on its own, with the languages taken from the running application. It adds no rows
// itself: they come from OnLanguageChange when the combo box reports a selection.
HRESULT LControlEditStringPropertyPanel::SetStringTable(const RCPtr<LStringTable>& table)
{
    if (!table)
        return E_INVALIDARG;
    ReleaseEdited();
    m_strings = table;
    if (m_mode != kModeStrings || !m_list || !m_languages)
        return E_FAIL;
    RefillLanguages(FactoryApplication(), false);
    return S_OK;
}

HRESULT LControlEditStringPropertyPanel::SetAppSkin(const RCPtr<LApplicationDescriptor>& application,
                                                    const WideString& skinName)
{
    if (!application)
        return E_INVALIDARG;
    m_descriptor = RCPtr<LControlDescriptor>();
    m_createParams = RCPtr<LCreateParamTable>();
    m_application = application;
    m_appSkin = RCPtr<LAppSkin>();
    // The loop runs to the end, so the last skin with the name wins. With no match both m_appSkin
    // and m_strings stay null, and FillStringRows then leaves the list empty.
    for (uint32_t index = 0; index < application->GetAppSkins().GetCount(); ++index)
        if ((*application->GetAppSkins().GetAt(index))->GetFullName() == skinName)
            m_appSkin = *application->GetAppSkins().GetAt(index);
    m_strings = m_appSkin ? m_appSkin->GetStringTable() : RCPtr<LStringTable>();
    if (m_mode != kModeStrings || !m_list || !m_languages)
        return E_FAIL;
    RefillLanguages(application, true);
    return S_OK;
}

// Returns comboIndex when the item's text is a known language and -1 otherwise. On -1 the
// identifier keeps the caller's value, which AddOrEditString uses to fall back on English.
int32_t LControlEditStringPropertyPanel::LanguageItem(int32_t comboIndex, uint32_t& identifier) const
{
    const WideString name = m_languages->GetListBox() ? m_languages->GetListBox()->GetItemText(comboIndex) : WideString();
    for (const Language& language : kLanguages)
        if (name == WideString(language.name)) {
            identifier = language.identifier;
            return comboIndex;
        }
    return -1;
}

// Brings the check marks and the selected language in line with the application, which may be
// null. For an app skin all languages stay in the box so that more can be checked; for a table on
// its own, those the application doesn't list are taken out.
void LControlEditStringPropertyPanel::RefillLanguages(const RCPtr<LApplicationDescriptor>& application, bool fromAppSkin)
{
    m_updating = true;
    const RCPtr<LListBox> list = m_languages->GetListBox();
    const int32_t count = list ? list->GetItemCount() : 0;
    // Runs from the last item to the first, because removing one shifts the indexes of those after
    // it and a forward loop would skip the next item.
    for (int32_t index = count; index-- > 0;) {
        uint32_t identifier = 0;
        const bool known = LanguageItem(index, identifier) >= 0;
        const bool listed = known && application && HasLocale(*application, identifier);
        m_languages->SetItemChecked(index, false);
        if (listed)
            m_languages->SetItemChecked(index, true);
        if (!fromAppSkin && !listed) {
            // The selection is cleared before its item goes, so it doesn't end up pointing at
            // another language.
            if (m_languages->GetSelectedIndex() == index)
                m_languages->SetSelectedIndex(-1);
            list->RemoveItem(index);
        }
    }
    if (const RCPtr<LButton> box = m_languages->GetCheckBox())
        box->SetChecked(true);
    if (!fromAppSkin && m_languages->GetCheckedListBox())
        m_languages->GetCheckedListBox()->SetCheckBoxesPassive(true);
    // Clearing first makes the selection below a real change even if the same language was
    // selected before. OnLanguageChange returns early for -1, so clearing leaves the rows as they
    // are.
    m_languages->SetSelectedIndex(-1);
    if (application && HasLocale(*application, application->GetCurrentLanguage()))
        for (int32_t index = 0; list && index < list->GetItemCount(); ++index) {
            uint32_t identifier = 0;
            if (LanguageItem(index, identifier) >= 0 && identifier == application->GetCurrentLanguage()) {
                m_languages->SetSelectedIndex(index);
                break;
            }
        }
    m_updating = false;
}

void LControlEditStringPropertyPanel::FillStringRows(uint32_t language)
{
    m_list->RemoveAllItems();
    if (m_strings) {
        // The languages are set on the table before it is asked for its pairs, and they stay set
        // on it afterwards.
        m_strings->currentLanguage = int32_t(language);
        m_strings->secondLanguage = kLanguageEnglish;
        StringPairArray strings;
        m_strings->GetAllStrings(strings);
        for (uint32_t index = 0; index < strings.GetCount(); ++index)
            AppendRow({strings.GetAt(index)->m_first, strings.GetAt(index)->m_second});
        SelectFirstRowWhenNone();
    }
}

// Handles both combo box events: a new selection fills the list with that language's strings, and
// a changed check mark writes the application's locales.
int LControlEditStringPropertyPanel::OnLanguageChange(const RCPtr<LNotificationDistributor>&,
                                                      const RCPtr<LNotification>& notification)
{
    if (!m_languages || !m_list)
        return 1;
    if (notification && WideString(notification->GetName()) == WideString(NID_SELECTION_CHANGE)) {
        uint32_t identifier = 0;
        const int32_t selected = m_languages->GetSelectedIndex();
        if (selected < 0)
            return 1;
        // This can run in the middle of RefillLanguages, so the earlier flag is restored rather
        // than cleared; setting it to false would end the outer update too soon.
        const bool wasUpdating = m_updating;
        m_updating = true;
        if (LanguageItem(selected, identifier) >= 0)
            FillStringRows(identifier);
        EnableRowButtons();
        m_updating = wasUpdating;
        return 1;
    }
    if (!m_application)
        return 1;
    Array<uint32_t> locales;
    const RCPtr<LListBox> list = m_languages->GetListBox();
    const RCPtr<LCheckedListBox> checked = m_languages->GetCheckedListBox();
    // The locales are collected from the last item to the first. With English as item 0 and French
    // as item 1, both checked, the array becomes 12, 9.
    for (int32_t index = list ? list->GetItemCount() : 0; index-- > 0;) {
        uint32_t identifier = 0;
        if (checked && checked->IsItemChecked(index) && LanguageItem(index, identifier) >= 0)
            locales.Add(identifier);
    }
    // With nothing checked, English is stored so that the application keeps at least one locale.
    if (locales.GetCount() == 0)
        locales.Add(kLanguageEnglish);
    m_application->SetLocales(locales);
    return 1;
}

// Here the mode is tested before anything is released, so a failed call leaves the earlier state
// untouched.
HRESULT LControlEditStringPropertyPanel::SetControlDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    if (!descriptor)
        return E_INVALIDARG;
    if (m_mode != kModeChildren || !m_list)
        return E_FAIL;
    ReleaseEdited();
    m_descriptor = descriptor;
    RefillChildren();
    return S_OK;
}

void LControlEditStringPropertyPanel::RefillChildren()
{
    m_updating = true;
    // Once a descriptor is set, a right click on the list's empty area opens the menu too.
    if (!m_listensForRightClick)
        m_listensForRightClick =
            Succeeded(Listen(RCPtr<LControl>(m_list.Get()), NID_RIGHT_CLICK, &LControlEditStringPropertyPanel::OnListRightClick));
    const int32_t selected = m_list->GetSelectedIndex();
    // Name and sorting are read before the rows are removed. The name identifies the child
    // afterwards, since its index may have changed.
    const WideString selectedName = selected >= 0 ? m_list->GetItemText(1, selected) : WideString();
    const int32_t sortedColumn = selected >= 0 ? m_list->GetSortedColumn() : -1;
    const bool lastAscending = sortedColumn >= 0 && !m_list->GetSortDirection(sortedColumn);
    m_list->RemoveAllItems();
    const RCPtr<LSkinDescriptor>& skin = m_descriptor->GetSkinDescriptor();
    const RCPtr<SubControlList> children = skin ? skin->GetSubControls() : RCPtr<SubControlList>();
    const uint32_t count = children ? children->GetCount() : 0;
    for (uint32_t index = 0; index < count; ++index) {
        const RCPtr<LControlDescriptor>& child = *children->GetAt(index);
        const RCPtr<LLayoutDescriptor>& layout = child->GetLayout();
        // A child without a layout shows 0 in all three order columns. OnItemEdited reads the
        // cells back in this same order.
        AppendRow({child->GetClassName(), child->GetControlName(), Decimal(layout ? layout->layoutOrder : 0),
                   Decimal(layout ? layout->tabStop : 0), Decimal(layout ? layout->zOrder : 0)});
    }
    if (count > 0) {
        if (selected < 0) {
            m_list->SetSelectedIndex(0, -1, true);
        } else if (!selectedName.IsEmpty()) {
            // The rows were added in the descriptor's order, so sorting must come before the
            // search, or the index found would belong to another row. If the child is gone or
            // renamed, the old index is used: with row 2 removed from three, count is 2 and row 1
            // gets selected.
            if (sortedColumn >= 0)
                m_list->SortByColumn(sortedColumn, lastAscending);
            const int32_t found = m_list->FindItem(selectedName, 1, true);
            SelectRowOrBefore(found >= 0 ? found : selected);
        }
    }
    EnableRowButtons();
    m_updating = false;
}

int LControlEditStringPropertyPanel::OnListSelectionChange(const RCPtr<LNotificationDistributor>&,
                                                           const RCPtr<LNotification>&)
{
    EnableRowButtons();
    return 0;
}

// Stores an edit made in a cell of the child list and reports it to the panel's listeners. Changes
// that the panel makes during a refill are dropped at the top.
int LControlEditStringPropertyPanel::OnItemEdited(const RCPtr<LNotificationDistributor>&,
                                                  const RCPtr<LNotification>& notification)
{
    if (m_updating)
        return 0;
    const auto* cell = notification ? dynamic_cast<const LColumnRowParam*>(notification->GetPayload().Get()) : nullptr;
    if (m_mode == kModeChildren && cell && m_descriptor && m_list) {
        const int32_t row = cell->m_second;
        // An edit in one cell writes all three orders of its row. The child is addressed by the
        // name in column 1, so this works however the list is sorted.
        m_descriptor->SetSubControlOrder(m_list->GetItemText(1, row), ParseOrder(m_list->GetItemText(2, row)),
                                         ParseOrder(m_list->GetItemText(3, row)), ParseOrder(m_list->GetItemText(4, row)));
    }
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 0;
}

// Reports an edit that is already in the data. With no notification there is no cell, so
// OnItemEdited skips its write and just sends NID_VALUE_CHANGE.
void LControlEditStringPropertyPanel::NotifyEdited()
{
    OnItemEdited(RCPtr<LNotificationDistributor>(), RCPtr<LNotification>());
}

WideString LControlEditStringPropertyPanel::SelectedText(int32_t column) const
{
    const int32_t row = m_list ? m_list->GetSelectedIndex() : -1;
    return row >= 0 ? m_list->GetItemText(column, row) : WideString();
}

int LControlEditStringPropertyPanel::OnListRightClick(const RCPtr<LNotificationDistributor>&,
                                                      const RCPtr<LNotification>& notification)
{
    const auto* cell = notification ? dynamic_cast<const LColumnRowParam*>(notification->GetPayload().Get()) : nullptr;
    // The clicked row is selected before the menu opens, because the menu command later takes its
    // child from the selection. A click without a valid row keeps the current one.
    if (cell && cell->m_second >= 0 && cell->m_second < m_list->GetItemCount())
        m_list->SetSelectedIndex(cell->m_second, -1, true);
    if (GetContextMenu())
        ShowContextMenu(GetContextMenu());
    return 1;
}

int LControlEditStringPropertyPanel::OnContextMenuItem(const RCPtr<LNotificationDistributor>&,
                                                       const RCPtr<LNotification>& notification)
{
    const auto* activation = notification ? dynamic_cast<const LMenuActivationParam*>(notification->GetPayload().Get())
                                          : nullptr;
    // A negative index has to be refused before the cast below, which would turn -1 into
    // 4294967295.
    if (!activation || !activation->m_menu || activation->m_index < 0)
        return 1;
    const RCPtr<LMenuItemDescriptor> item = activation->m_menu->GetItem(uint32_t(activation->m_index));
    if (!item || item->GetNotificationName() != WideString(kGoToChildNotification))
        return 1;
    LControl* root = GetRootControl();
    if (root && GoToChild())
        GoToChild()(*root, SelectedText(1));
    return 1;
}

// With a row selected, asks whether to remove the item its column names (given back in key).
bool LControlEditStringPropertyPanel::ConfirmRemoval(int32_t column, const char16_t* question, const char16_t* caption,
                                                     WideString& key) const
{
    if (m_list->GetSelectedIndex() < 0)
        return false;
    key = SelectedText(column);
    return Ask(WideString(question) + key, WideString(caption));
}

// Without a running application the answer counts as no, so nothing is removed unasked.
bool LControlEditStringPropertyPanel::Ask(const WideString& text, const WideString& caption) const
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app && app->ShowMessageBox(text, caption, Platform::MessageBoxType::kYesNo) == Platform::MessageBoxResult::kYes;
}

int LControlEditStringPropertyPanel::OnButtonClick(const RCPtr<LNotificationDistributor>& distributor,
                                                   const RCPtr<LNotification>&)
{
    // Compares identities, and a button that was not found matches nothing, not even a null
    // distributor.
    const auto is = [&](const RCPtr<LButton>& button) {
        return button && distributor.Get() == static_cast<LNotificationDistributor*>(button.Get());
    };
    const bool add = is(m_add), edit = is(m_edit), remove = is(m_remove);
    if (!m_list || !(add || edit || remove))
        return 1;
    // Where remove is false, edit tells the shared method whether to change the selected row or to
    // add one.
    if (m_mode == kModeCreateParams)
        remove ? RemoveCreateParam() : AddOrEditCreateParam(edit);
    else if (m_mode == kModeStrings)
        remove ? RemoveString() : AddOrEditString(edit);
    else
        remove ? RemoveChild() : AddOrEditChild(edit);
    return 1;
}

void LControlEditStringPropertyPanel::RemoveCreateParam()
{
    // The index is taken now because the refill below changes the selection.
    const int32_t row = m_list->GetSelectedIndex();
    WideString id;
    if (!m_createParams || !ConfirmRemoval(0, u"Are you sure you want to remove Create Param ID: ", u"Remove Create Param Entry", id))
        return;
    WideString value;
    int32_t type = 0;
    m_createParams->RemoveParam(id, value, type);
    // The first refill drops the row and the next call selects its neighbour, so listeners meet a
    // list that agrees with the table. The second refill reads the table again after they have run
    // and finds the neighbour by its ID.
    RefillCreateParams();
    SelectRowOrBefore(row);
    NotifyEdited();
    RefillCreateParams();
}

void LControlEditStringPropertyPanel::AddOrEditCreateParam(bool edit)
{
    WideString id, value;
    // A type of -1 means that none is known, which is how a new entry starts.
    int32_t type = -1;
    if (edit) {
        // Editing needs exactly one selected row; with several, nothing opens.
        if (m_list->GetSelectedIndexes().size() != 1)
            return;
        const int32_t row = m_list->GetSelectedIndex();
        id = m_list->GetItemText(0, row);
        const auto entry = m_createParams ? m_createParams->GetEntries().find(id) : CreateParamEntries::const_iterator();
        if (m_createParams && entry != m_createParams->GetEntries().end()) {
            value = entry->second.value;
            // An entry whose type name can't be parsed opens with -1, whatever the failed call
            // left in type.
            if (Failed(LCreateParamTable::ParseTypeName(entry->second.typeName, type)))
                type = -1;
        }
    }
    // The create-parameter entry dialog of the editors' skin, unless a hook stands in for it.
    const bool confirmed = Dialogs().createParam ? Dialogs().createParam(id, value, type, edit)
                                                 : LAddEditCreateParamEntryDlg::Run(id, value, type, edit);
    if (!confirmed || id.IsEmpty())
        return;
    // The first parameter added to a panel without a table creates an empty one to hold it.
    if (!m_createParams)
        m_createParams = RCPtr<LCreateParamTable>(new LCreateParamTable(CreateParamEntries()));
    m_createParams->SetParam(id, value, type);
    RefillCreateParams();
    // The new or changed ID is selected before the notification, so that the refill after it keeps
    // that row.
    const int32_t found = m_list->FindItem(id, 0, true);
    if (found >= 0)
        m_list->SetSelectedIndex(found, -1, true);
    NotifyEdited();
    RefillCreateParams();
}

// Loads the strings again from their source. An application that has been set takes precedence
// over a table on its own.
void LControlEditStringPropertyPanel::Refresh()
{
    if (m_application) {
        const RCPtr<LApplicationDescriptor> application = m_application;
        // The name is copied out because SetAppSkin clears m_appSkin before it compares names.
        const WideString skinName = m_appSkin ? m_appSkin->GetFullName() : WideString();
        SetAppSkin(application, skinName);
    } else if (m_strings) {
        SetStringTable(RCPtr<LStringTable>(m_strings));
    }
}

void LControlEditStringPropertyPanel::RemoveString()
{
    const int32_t row = m_list->GetSelectedIndex();
    WideString id;
    if (!m_strings || !ConfirmRemoval(0, u"Are you sure you want to remove String ID: ", u"Remove String Table Entry", id))
        return;
    LocalizedStringEntry removed;
    m_strings->RemoveEntry(id, removed);
    // Passes a copy, since SetStringTable releases m_strings before it stores its argument.
    SetStringTable(RCPtr<LStringTable>(m_strings));
    SelectRowOrBefore(row);
    NotifyEdited();
    Refresh();
}

void LControlEditStringPropertyPanel::AddOrEditString(bool edit)
{
    WideString id, value, help;
    if (edit) {
        const int32_t row = m_list->GetSelectedIndex();
        if (row < 0)
            return;
        id = m_list->GetItemText(0, row);
        value = m_list->GetItemText(1, row);
        if (m_strings)
            m_strings->GetHelpText(id, help);
    }
    // The string-table entry dialog of the editors' skin, unless a hook stands in for it.
    const bool confirmed = Dialogs().stringEntry ? Dialogs().stringEntry(id, value, help)
                                                 : LAddEditStringTableEntryDlg::Run(id, value, help);
    if (!confirmed || id.IsEmpty() || !m_strings)
        return;
    // English stands unless the combo box has a known language selected.
    uint32_t language = kLanguageEnglish;
    if (m_languages && m_languages->GetSelectedIndex() >= 0)
        LanguageItem(m_languages->GetSelectedIndex(), language);
    LocalizedStringEntry entry;
    // Starting from the stored entry carries over its strings in other languages. With German
    // selected, strings[7] is replaced while strings[9] stays as it was. For a new ID the entry
    // starts empty.
    m_strings->GetEntry(id, entry);
    entry.help = help;
    entry.strings[int32_t(language)] = value;
    m_strings->SetEntry(id, entry);
    NotifyEdited();
    Refresh();
}

// Gives -1 for an unknown name and also when there is no descriptor or no skin to search.
int32_t LControlEditStringPropertyPanel::FindSubControl(const WideString& name) const
{
    const RCPtr<LSkinDescriptor>& skin = m_descriptor ? m_descriptor->GetSkinDescriptor() : RCPtr<LSkinDescriptor>();
    return skin ? skin->FindSubControlIndex(name) : -1;
}

void LControlEditStringPropertyPanel::RemoveChild()
{
    WideString name;
    if (!m_descriptor || !ConfirmRemoval(1, u"Are you sure you want to remove Control: ", u"Remove Control", name))
        return;
    const int32_t index = FindSubControl(name);
    if (index < 0)
        return;
    RCPtr<LControlDescriptor> removed;
    m_descriptor->RemoveSubControl(uint32_t(index), removed);
    // Listeners hear of the removal while the list still shows the old row. The reload that
    // follows no longer finds the name and selects the row now in its place.
    NotifyEdited();
    SetControlDescriptor(RCPtr<LControlDescriptor>(m_descriptor));
}

RCPtr<LSkinDescriptor> LControlEditStringPropertyPanel::MakeChildSkin(const WideString& className,
    const WideString& name, const WideString& skinName) const
{
    return ControlEditorChildren::MakeChildSkin(className, name, skinName);
}

void LControlEditStringPropertyPanel::AddOrEditChild(bool edit)
{
    if (!m_descriptor)
        return;
    WideString className, name, skinName;
    if (edit) {
        const int32_t row = m_list->GetSelectedIndex();
        if (row < 0)
            return;
        className = m_list->GetItemText(0, row);
        name = m_list->GetItemText(1, row);
        const int32_t index = FindSubControl(name);
        const RCPtr<SubControlList> children = m_descriptor->GetSkinDescriptor()->GetSubControls();
        // The skin name is taken over when the child of that name also has the class shown in the
        // row; otherwise the dialog starts with an empty one.
        if (index >= 0 && (*children->GetAt(uint32_t(index)))->GetClassName() == className &&
            (*children->GetAt(uint32_t(index)))->GetSkinDescriptor())
            skinName = (*children->GetAt(uint32_t(index)))->GetSkinDescriptor()->GetSkinName();
    }
    // The dialog may change name, and the child must afterwards be found under its old one.
    const WideString editedName = name;
    StringArrayT<char16_t, char> existing;
    const RCPtr<LSkinDescriptor>& parentSkin = m_descriptor->GetSkinDescriptor();
    const RCPtr<SubControlList> children = parentSkin ? parentSkin->GetSubControls() : RCPtr<SubControlList>();
    // The list of names handed to the dialog includes the edited child's own name.
    for (uint32_t index = 0; children && index < children->GetCount(); ++index)
        existing.Add((*children->GetAt(index))->GetControlName());
    // The child-control dialog of the editors' skin, unless a hook stands in for it.
    const bool confirmed = Dialogs().childControl ? Dialogs().childControl(className, name, skinName, existing, edit)
                                                  : LAddEditControlDlg::Run(className, name, skinName, existing, edit);
    if (!confirmed || className.IsEmpty() || name.IsEmpty())
        return;
    if (!edit) {
        RCPtr<LControlDescriptor> child(new LControlDescriptor(className, name, m_descriptor->GetClassName(),
            parentSkin ? parentSkin->GetSkinName() : WideString()));
        MaxOrders orders;
        if (parentSkin)
            parentSkin->GetMaxOrders(orders);
        RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
        // The new child goes behind its siblings in each order, and its tab stop is at least 1.
        // Highest values of 4, -1 and 2 for layout, tab stop and z-order give 5, 1 and 3.
        layout->layoutOrder = orders.layoutOrder + 1;
        layout->tabStop = std::max(orders.tabStop, 0) + 1;
        layout->zOrder = orders.zOrder + 1;
        child->SetLayout(layout);
        child->SetSkinDescriptor(MakeChildSkin(className, name, skinName));
        m_descriptor->InsertSubControl(child);
    } else {
        const int32_t index = FindSubControl(editedName);
        if (index >= 0) {
            RCPtr<LControlDescriptor> child;
            // The child is taken out, changed and put back, with child holding it in between. Its
            // class, name and skin are replaced while its layout stays. Listeners are told twice:
            // here, while the child is missing, and again at the end.
            m_descriptor->RemoveSubControl(uint32_t(index), child);
            NotifyEdited();
            child->SetClassName(className);
            child->SetControlName(name);
            child->SetSkinDescriptor(MakeChildSkin(className, name, skinName));
            m_descriptor->InsertSubControl(child);
        }
    }
    NotifyEdited();
    // The copy keeps the descriptor alive while SetControlDescriptor releases m_descriptor and
    // stores it again.
    SetControlDescriptor(RCPtr<LControlDescriptor>(m_descriptor));
}

} // namespace KX
