// The main menu: entries from the template, inserting and shifting menus, labels and menus from
// the string table, item states through the menu owner, and re-skinning.

#include "KXFramework/Controls/Menu/MainMenu.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/PopupMenu.h"

#include <vector>

namespace KX {

using namespace ControlConditions;

namespace {

constexpr char16_t kTemplateName[] = u"templateMenu";
constexpr char16_t kLabelPrefix[] = u"MENU_LABEL.";
constexpr char16_t kTemporarySuffix[] = u"_";

// Null while there is no application object; AddMenuEntry then fails.
LControlFactory* Factory()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetControlFactory().Get() : nullptr;
}

} // namespace

LMainMenu::~LMainMenu() = default;

// ---------------------------------------------------------------- entries

void LMainMenu::CollectEntries(std::vector<RCPtr<LComboMenu>>& entries) const
{
    // Children that are not combo menus are left out, so an entry's position can differ from its
    // child index. The positions used in this class refer to this list.
    for (uint32_t index = 0; index < GetChildCount(); ++index)
        if (auto* entry = dynamic_cast<LComboMenu*>(GetChildAt(index).Get()))
            entries.push_back(RCPtr<LComboMenu>(entry));
}

uint32_t LMainMenu::GetMenuEntryCount() const
{
    std::vector<RCPtr<LComboMenu>> entries;
    CollectEntries(entries);
    return uint32_t(entries.size());
}

RCPtr<LComboMenu> LMainMenu::GetMenuEntry(int32_t position) const
{
    std::vector<RCPtr<LComboMenu>> entries;
    CollectEntries(entries);
    return position >= 0 && size_t(position) < entries.size() ? entries[size_t(position)] : RCPtr<LComboMenu>();
}

// Counts from the first entry after the predefined ones: with two predefined entries, position 1
// is entry 3 of the whole list. The check for a negative position keeps -1 from naming a
// predefined entry. Past the end the name is empty, which InsertMenuBefore takes as "append".
LControl::Text LMainMenu::GetMenuEntryName(int32_t position) const
{
    const RCPtr<LComboMenu> entry = GetMenuEntry(position + m_predefinedEntryCount);
    return position >= 0 && entry ? entry->GetName() : Text();
}

void LMainMenu::PrepareEntry(LComboMenu& entry)
{
    entry.SetFocusScope(true);
    if (const RCPtr<LPopupMenu> popup = entry.GetPopupMenu())
        popup->SetMenuItemUpdater(GetMenuItemUpdater());
}

// Appends an entry built from the template's descriptor. The name must not be in use by a child,
// and a template with a layout must be known.
HRESULT LMainMenu::AddMenuEntry(const Text& name)
{
    LControlFactory* factory = Factory();
    if (GetChildControl(name))
        return E_INVALIDARG;
    if (!factory || !m_templateDescriptor || !m_templateDescriptor->GetLayout())
        return E_FAIL;
    // The layout is changed below, so a clone is used; the template's own layout has to stay
    // intact for the next entry.
    RCPtr<LLayoutDescriptor> layout = m_templateDescriptor->GetLayout()->Clone();
    const uint32_t count = GetMenuEntryCount();
    const bool userEntries = int32_t(count) > m_predefinedEntryCount;
    // The new entry is chained to the last one, starting where that one ends. The exception is the
    // first user entry when a template control was found: it keeps the template's own place. With
    // two predefined entries and a template, the third entry stands at the template's place and
    // the fourth is chained to the third. Without a template control the descriptor comes from an
    // existing entry, whose place is taken, so chaining starts at once.
    if (count > 0 && (userEntries || !m_templateFound)) {
        layout->xPosition.anchor = 0.0f;
        layout->xPosition.reference = kPositionSibling;
        layout->xPosition.referenceName = GetMenuEntry(int32_t(count) - 1)->GetName();
        layout->xPosition.relOffset = 1.0f;
        layout->xPosition.absOffset = 0.0;
    }
    // The new entry has to show even if the template is laid out as hidden.
    layout->visible = true;
    const ConstRCPtr<LControlDescriptor> descriptor = factory->DuplicateControlDescriptor(m_templateDescriptor, layout, name);
    const RCPtr<LControl> created = factory->CreateControl(descriptor, RCPtr<LControl>(this));
    auto* entry = dynamic_cast<LComboMenu*>(created.Get());
    if (!entry)
        return E_FAIL;
    PrepareEntry(*entry);
    // An entry added once the window has its root control needs its receiver here;
    // RegisterNotifications sets it for the entries that exist when it runs.
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (window && window->GetRootControl())
        if (const RCPtr<LPopupMenu> popup = entry->GetPopupMenu())
            popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    return S_OK;
}

// Position counts user entries and may equal their number: with three of them, 0 to 3 are accepted
// and 3 appends, because GetMenuEntryName(3) is empty.
HRESULT LMainMenu::InsertMenu(int32_t position, const Text& name, const Text& label, const RCPtr<LMenuDescriptor>& menu)
{
    const int32_t userEntries = int32_t(GetMenuEntryCount()) - m_predefinedEntryCount;
    if (position < 0 || position > userEntries)
        return E_INVALIDARG;
    return InsertMenuBefore(GetMenuEntryName(position), name, label, menu);
}

// Returns the new entry's position among the user entries, or a negative error code. An empty
// beforeName appends.
HRESULT LMainMenu::InsertMenuBefore(const Text& beforeName, const Text& name, const Text& label,
    const RCPtr<LMenuDescriptor>& menu)
{
    std::vector<RCPtr<LComboMenu>> entries;
    CollectEntries(entries);
    int32_t n = int32_t(entries.size());
    if (!beforeName.IsEmpty()) {
        n = -1;
        for (int32_t index = int32_t(entries.size()); index-- > 0 && n < 0;)
            if (entries[size_t(index)]->GetName() == beforeName)
                n = index;
        // Refuses an unknown name and also a predefined entry: nothing can be inserted before or
        // between those.
        if (n < 0 || n < m_predefinedEntryCount)
            return E_INVALIDARG;
    }
    const HRESULT added = AddMenuEntry(name);
    if (Failed(added))
        return added;
    // AddMenuEntry put the new control at the end; shifting frees place n. Inserting X before B in
    // A, B, C gives A, B, C, X, then A, B, C_, C, then A, B_, B, C, and the rename below turns B_
    // into X. When appending, n is the last place and nothing shifts.
    ShiftEntries(n);
    const RCPtr<LComboMenu> entry = GetMenuEntry(n);
    entry->SetText(label);
    if (const RCPtr<LPopupMenu> popup = entry->GetPopupMenu())
        popup->SetMenuDescriptor(menu);
    // After a shift the control at n bears a temporary name, while the new name became free when
    // the last control took its neighbour's. When appending, the name is already right and this
    // does nothing.
    RenameEntry(*entry, name);
    return n - m_predefinedEntryCount;
}

HRESULT LMainMenu::RenameEntry(LComboMenu& entry, const Text& name)
{
    if (entry.GetName() == name)
        return S_FALSE;
    return GetChildren().RenameChild(RCPtr<LControl>(&entry), name);
}

// The controls stay where they are; their contents move one place to the right, each name freed
// by a temporary one before the next entry takes it.
void LMainMenu::ShiftEntries(int32_t n)
{
    std::vector<RCPtr<LComboMenu>> entries;
    CollectEntries(entries);
    // Runs from the end down to n + 1, so that contents are copied on before they are overwritten.
    for (int32_t b = int32_t(entries.size()) - 1; b > n; --b) {
        LComboMenu& to = *entries[size_t(b)];
        LComboMenu& from = *entries[size_t(b) - 1];
        const RCPtr<LPopupMenu> toPopup = to.GetPopupMenu();
        const RCPtr<LPopupMenu> fromPopup = from.GetPopupMenu();
        if (toPopup && fromPopup && fromPopup->GetMenuDescriptor())
            toPopup->SetMenuDescriptor(fromPopup->GetMenuDescriptor());
        to.SetText(from.GetText());
        const Text name = from.GetName();
        RenameEntry(from, name + Text(kTemporarySuffix));
        RenameEntry(to, name);
    }
}

// Position counts the predefined entries too, unlike in InsertMenu and GetMenuEntryName; the same
// holds for SetSubMenu.
RCPtr<LMenuDescriptor> LMainMenu::GetSubMenu(int32_t position) const
{
    const RCPtr<LComboMenu> entry = GetMenuEntry(position);
    const RCPtr<LPopupMenu> popup = entry ? entry->GetPopupMenu() : RCPtr<LPopupMenu>();
    return popup ? popup->GetMenuDescriptor() : RCPtr<LMenuDescriptor>();
}

HRESULT LMainMenu::SetSubMenu(int32_t position, const RCPtr<LMenuDescriptor>& menu)
{
    const RCPtr<LComboMenu> entry = GetMenuEntry(position);
    if (!entry)
        return E_INVALIDARG;
    const RCPtr<LPopupMenu> popup = entry->GetPopupMenu();
    return popup ? popup->SetMenuDescriptor(menu) : E_FAIL;
}

// Answers 1 when the owner is already set, S_OK when it changed.
HRESULT LMainMenu::SetMenuOwner(const RCPtr<LMenuItemUpdater>& owner)
{
    if (owner.Get() == m_menuOwner.Get())
        return 1;
    m_menuOwner = owner;
    return S_OK;
}

// ---------------------------------------------------------------- control slots

ConstRCPtr<LStringTable> LMainMenu::GetEffectiveStringTable() const
{
    // The control that had the focus before the menu comes first, if it has a string table of its
    // own; otherwise the parent decides.
    if (m_targetControl && m_targetControl->HasOwnStringTable())
        return m_targetControl->GetStringTable();
    return GetParent() ? GetParent()->GetEffectiveStringTable() : ConstRCPtr<LStringTable>();
}

// When the focus enters the menu, the control that had it last becomes the target, whose string
// table GetEffectiveStringTable prefers. Focus moving about inside the menu leaves the target as
// it is.
void LMainMenu::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (!conditions)
        return;
    const bool focusEntered = (conditions->m_currentConditions & kContainsFocus) != 0
        && (conditions->m_previousConditions & kContainsFocus) == 0;
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!focusEntered || !window)
        return;
    const RCPtr<LControl>& previous = window->GetLastFocusControl();
    if (previous.Get() != m_targetControl.Get())
        m_targetControl = previous;
}

// Makes the root window the receiver of the menus of the entries present now; entries added later
// are connected in AddMenuEntry.
HRESULT LMainMenu::RegisterNotifications()
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    std::vector<RCPtr<LComboMenu>> entries;
    CollectEntries(entries);
    for (size_t index = entries.size(); index-- > 0;)
        if (const RCPtr<LPopupMenu> popup = entries[index]->GetPopupMenu())
            popup->SetMenuReceiver(RCPtr<LNotificationQueue>(window.Get()));
    return LControl::RegisterNotifications();
}

// Passes the question on to the menu owner's control, which fills in the info. Without an owner
// the answer is 1 and the info stays untouched.
HRESULT LMainMenu::IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t index, const Text& name,
    MenuItemInfo& info)
{
    if (!m_menuOwner)
        return 1;
    LControl* owner = m_menuOwner->GetControl();
    if (!owner)
        return E_FAIL;
    return owner->IsCommandEnabled(menu, index, name, info);
}

// With an existing child this applies the new descriptor, and the first combo menu handled while
// no template is known lends its descriptor as the template. Without one, no control is created
// here: a descriptor named "templateMenu" is merely kept for AddMenuEntry, others are passed over.
HRESULT LMainMenu::CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (existing) {
        if (!descriptor)
            return S_OK;
        const HRESULT result = LControl::CreateChildControl(existing, descriptor);
        if (!m_templateDescriptor && dynamic_cast<LComboMenu*>(existing.Get()))
            m_templateDescriptor = existing->GetDescriptor();
        return result;
    }
    if (descriptor && descriptor->GetControlName() == Text(kTemplateName))
        m_templateDescriptor = descriptor;
    return S_OK;
}

HRESULT LMainMenu::Initialize()
{
    const HRESULT result = LControl::Initialize();
    SetNotFocusable(true);
    // Counts down, so that closing the template control cannot disturb the indexes still to be
    // visited. The reference in child keeps the control alive during Close.
    for (uint32_t index = GetChildCount(); index-- > 0;) {
        const RCPtr<LControl> child = GetChildAt(index);
        auto* entry = dynamic_cast<LComboMenu*>(child.Get());
        if (!entry)
            continue;
        // The template control itself is not an entry: its descriptor is kept, the control is
        // closed, and it does not count as predefined.
        if (entry->GetName() == Text(kTemplateName)) {
            m_templateDescriptor = entry->GetDescriptor();
            entry->Close();
            m_templateFound = true;
            continue;
        }
        PrepareEntry(*entry);
        ++m_predefinedEntryCount;
        // Without a template the last combo menu serves as one, since the walk starts at the end;
        // a template control met later replaces it.
        if (!m_templateDescriptor)
            m_templateDescriptor = entry->GetDescriptor();
    }
    std::vector<Text> labels;
    ReadLabels(labels);
    RCPtrArray<LMenuDescriptor> menus;
    CreateMenusFromStringTable(menus);
    // Menus and labels are paired by position, so differing numbers mean that no menu is inserted.
    if (menus.GetCount() > 0 && menus.GetCount() == labels.size()) {
        int32_t failures = 0;
        for (uint32_t index = 0; index < menus.GetCount(); ++index)
            if (InsertMenu(int32_t(index) - failures, labels[index], labels[index], *menus.GetAt(index)) < 0)
                ++failures;
    }
    return result;
}

// Label n from "MENU_LABEL.n"; a number below 0 or above the largest is ignored, so an odd
// table cannot ask for millions of labels.
void LMainMenu::ReadLabels(std::vector<Text>& labels) const
{
    const ConstRCPtr<LStringTable>& table = GetStringTable();
    if (!table)
        return;
    StringPairArray entries;
    table->GetStringsWithPrefix(Text(kLabelPrefix), entries);
    for (uint32_t index = 0; index < entries.GetCount(); ++index) {
        const auto& entry = *entries.GetAt(index);
        const int32_t n = entry.m_first.Mid(int32_t(Text(kLabelPrefix).GetLength())).ToInt();
        if (n < 0 || n > kMaxLabelNumber)
            continue;
        // Numbers may come in any order, and gaps stay as empty labels: "MENU_LABEL.2" alone gives
        // three labels, the first two empty. Gaps count in the comparison with the menus in
        // Initialize.
        if (labels.size() < size_t(n) + 1)
            labels.resize(size_t(n) + 1);
        labels[size_t(n)] = entry.m_second;
    }
}

// Re-skins the menu without losing the user entries: their menus, texts and names are saved, the
// base class applies the descriptor, and the entries are added again from the new template.
// Clearing the old template first lets CreateChildControl pick up the new one.
HRESULT LMainMenu::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    m_templateDescriptor = nullptr;
    struct Remembered {
        RCPtr<LMenuDescriptor> menu;
        Text text;
        Text name;
    };
    std::vector<Remembered> remembered;
    std::vector<RCPtr<LComboMenu>> entries;
    CollectEntries(entries);
    // Predefined entries are skipped here, as they belong to the descriptor.
    for (size_t index = size_t(m_predefinedEntryCount); index < entries.size(); ++index) {
        const RCPtr<LPopupMenu> popup = entries[index]->GetPopupMenu();
        remembered.push_back({popup ? popup->GetMenuDescriptor() : RCPtr<LMenuDescriptor>(), entries[index]->GetText(),
            entries[index]->GetName()});
    }
    const HRESULT result = LControl::ApplyDescriptor(descriptor);
    // Before initialization there is nothing to restore; Initialize adds the string table's menus.
    if (!IsInitialized())
        return result;
    // The result is ignored on purpose: an entry that is still there is refused because of its
    // name and simply gets its contents again below.
    for (const Remembered& entry : remembered)
        AddMenuEntry(entry.name);
    // Entries were added in the saved order, so saved item i belongs to the entry i places after
    // the predefined ones.
    for (size_t index = 0; index < remembered.size(); ++index) {
        const RCPtr<LComboMenu> entry = GetMenuEntry(m_predefinedEntryCount + int32_t(index));
        if (!entry)
            continue;
        if (const RCPtr<LPopupMenu> popup = entry->GetPopupMenu(); popup && remembered[index].menu)
            popup->SetMenuDescriptor(remembered[index].menu);
        entry->SetText(remembered[index].text);
    }
    return result;
}

} // namespace KX
