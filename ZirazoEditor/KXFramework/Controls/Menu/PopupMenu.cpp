// The popup menu: rows from the menu, item states, activation, submenus and closing.

#include "KXFramework/Controls/Menu/PopupMenu.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Menu/ComboMenu.h"
#include "KXFramework/Controls/Menu/MainMenu.h"
#include "KXFramework/Notification/NotificationQueue.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"

#include <algorithm>
#include <cmath>

namespace KX {

using namespace ControlConditions;

namespace {

constexpr char16_t kCheckBoxName[] = u"checkBox";
constexpr char16_t kHotKeyLabelName[] = u"hotKeyLabel";
constexpr char16_t kSubMenuName[] = u"submenu";
constexpr int32_t kSubMenuLayoutOrder = 0x7FFFFFFF;
// Room beside the check box and the hot-key text.
constexpr int32_t kTextMarginExtra = 20;

// std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int32_t RoundHalfAway(double value)
{
    return int32_t(std::round(value));
}

// True only for the change in which the bit goes from clear to set; a bit that was set before and
// still is does not count.
bool BecameSet(const LConditionsParam& conditions, uint32_t bit)
{
    return (uint32_t(conditions.m_previousConditions) & bit) == 0 && (uint32_t(conditions.m_currentConditions) & bit) != 0;
}

bool BecameClear(const LConditionsParam& conditions, uint32_t bit)
{
    return (uint32_t(conditions.m_previousConditions) & bit) != 0 && (uint32_t(conditions.m_currentConditions) & bit) == 0;
}

LControlFactory* Factory()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetControlFactory().Get() : nullptr;
}

// The first key bound to the notification name in a map; none when the map binds none.
bool FirstKey(const HotKeyMap& map, const WideString& name, KeyCode& key)
{
    const Array<KeyCode> keys = map.GetKeyCodes(name);
    if (keys.GetCount() == 0)
        return false;
    key = *keys.GetAt(0);
    return true;
}

} // namespace

// ---------------------------------------------------------------- payload

RCPtr<LMenuActivationParam> LMenuActivationParam::Create(const RCPtr<LMenuDescriptor>& menu, int32_t index)
{
    return RCPtr<LMenuActivationParam>(new LMenuActivationParam(menu, index));
}

// ---------------------------------------------------------------- menu rows

void LMenuListBoxItem::SetItemEnabled(bool enabled)
{
    // The item's own state is kept apart from the control's, because SetEnabled combines the two:
    // a later SetEnabled(true) on the row cannot enable a row whose menu item is disabled.
    m_itemEnabled = enabled;
    SetEnabled(enabled);
}

void LMenuListBoxItem::SetEnabled(bool enabled)
{
    LCheckedListBoxItem::SetEnabled(enabled && m_itemEnabled);
}

// ---------------------------------------------------------------- life cycle

LPopupMenu::~LPopupMenu() = default;

HRESULT LPopupMenu::Initialize()
{
    if (LCheckedListBox::Initialize() < 0)
        return E_FAIL;
    // The handler must exist before the loop registers with it. The loop covers the rows that
    // exist by now; rows made later are registered in CreateItemControls, which skips the
    // registration while there is no handler.
    CreateHandler();
    for (uint32_t row = 0; row < GetRowCount(); ++row)
        m_handler->RegisterNotification(&LPopupMenu::OnItemHoverChanged,
            RCPtr<LNotificationDistributor>(GetRowControl(int32_t(row)).Get()), NID_HOVER_CONDITION_CHANGE, 0);
    UpdateSizeLimits();
    SetFocusScope(true);
    SetMenuMode(true);
    SetCheckBoxesPassive(true);
    return LoadMenuFromStringTable();
}

void LPopupMenu::PostInitialize()
{
    LCheckedListBox::PostInitialize();
    SetClip(false);
    SetVisible(false);
    UpdateSizeLimits();
}

HRESULT LPopupMenu::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    const HRESULT result = LCheckedListBox::ApplyDescriptor(descriptor);
    // A new descriptor can change fonts and row sizes, so a menu that is already loaded is laid
    // out and measured again.
    if (Succeeded(result) && m_menu) {
        ClearSelection();
        RebuildItems();
    }
    return result;
}

// Derives the lower size limits from the control itself where the layout leaves them at zero: the
// present width for x and the height of one item for y. A minimum that the layout does set is left
// as it is.
void LPopupMenu::UpdateSizeLimits()
{
    const ConstRCPtr<LControlDescriptor>& descriptor = GetDescriptor();
    const RCPtr<LLayoutDescriptor> layout = descriptor ? descriptor->GetLayout() : RCPtr<LLayoutDescriptor>();
    if (layout) {
        LimitPlacement minimum;
        LimitPlacement maximum;
        if ((layout->xMinSize.absOffset == 0.0 || layout->xMaxSize.absOffset == 0.0)
            && Succeeded(GetSizeLimits(0, minimum, maximum))) {
            if (layout->xMinSize.absOffset == 0.0)
                minimum.absOffset = std::trunc(GetSize().x);
            SetSizeLimits(0, minimum, maximum);
        }
        if ((layout->yMinSize.absOffset == 0.0 || layout->yMaxSize.absOffset == 0.0)
            && Succeeded(GetSizeLimits(1, minimum, maximum))) {
            if (layout->yMinSize.absOffset == 0.0)
                minimum.absOffset = GetItemHeight();
            SetSizeLimits(1, minimum, maximum);
        }
    }
    // A negative margin means not measured yet; the next RebuildItems works it out from the row's
    // check box and hot-key label.
    SetTextMargin(-1);
}

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- the menu

RCPtr<LMenuItemDescriptor> LPopupMenu::MenuItem(int32_t index) const
{
    // Empty without a menu, for a negative index such as "no current item", and, through GetItem,
    // for an index past the end. Callers rely on this instead of checking the range themselves.
    return m_menu && index >= 0 ? m_menu->GetItem(uint32_t(index)) : RCPtr<LMenuItemDescriptor>();
}

HRESULT LPopupMenu::SetMenuDescriptor(const RCPtr<LMenuDescriptor>& menu)
{
    if (!menu)
        return E_INVALIDARG;
    // The selection and an open submenu refer to items of the old menu, so both go before the menu
    // is replaced.
    ClearSelection();
    CloseSubMenu();
    // The popup works on a clone, since it writes hot-key texts, labels and the enabled and
    // checked states into its menu.
    m_menu = menu->Clone();
    FillHotKeyTexts(m_menu);
    return RebuildItems();
}

HRESULT LPopupMenu::ShowParentItem(int32_t index)
{
    LPopupMenu* parent = ParentPopup();
    const RCPtr<LMenuItemDescriptor> item = parent ? parent->MenuItem(index) : RCPtr<LMenuItemDescriptor>();
    if (!item || !item->HasItems())
        return E_INVALIDARG;
    // Unlike SetMenuDescriptor this takes no clone: an item with children is itself a menu, and
    // the submenu shares it with the parent popup. States written here therefore land in the
    // parent's item tree and are still there when the submenu is opened again.
    m_menu = RCPtr<LMenuDescriptor>(item.Get());
    CloseSubMenu();
    FillHotKeyTexts(m_menu);
    return RebuildItems();
}

HRESULT LPopupMenu::SetMenuReceiver(const RCPtr<LNotificationQueue>& queue)
{
    if (!queue || !queue->m_postingReceiver)
        return E_INVALIDARG;
    return SetMenuReceiverDirect(RCPtr<LNotificationReceiver>(queue->m_postingReceiver.Get()));
}

HRESULT LPopupMenu::SetMenuReceiverDirect(const RCPtr<LNotificationReceiver>& receiver)
{
    if (!receiver)
        return E_INVALIDARG;
    // The receiver can be set once only; a second call fails even with the same receiver.
    if (m_receiver)
        return E_FAIL;
    m_receiver = receiver;
    if (m_menu) {
        // Which hot-key maps apply depends on the receiver, so a menu that was loaded first gets
        // its texts looked up again. Texts already present stay, because FillHotKeyTexts fills
        // empty ones only.
        FillHotKeyTexts(m_menu);
        RebuildItems();
    }
    return S_OK;
}

RCPtr<LNotificationReceiver> LPopupMenu::GetMenuReceiver() const
{
    // An explicit receiver wins. Otherwise it is the nearest ancestor that is not a popup, so a
    // submenu at any depth reports to the same control as its top popup.
    if (m_receiver)
        return m_receiver;
    for (LControl* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        if (!dynamic_cast<LPopupMenu*>(ancestor))
            return RCPtr<LNotificationReceiver>(ancestor);
    return RCPtr<LNotificationReceiver>();
}

HRESULT LPopupMenu::SetMenuItemUpdater(const RCPtr<LMenuItemUpdater>& updater)
{
    m_itemUpdater = updater;
    return S_OK;
}

HRESULT LPopupMenu::LoadMenuFromStringTable()
{
    const ConstRCPtr<LStringTable>& table = GetStringTable();
    // No string table is not an error: the popup stays without a menu until one is set.
    if (!table)
        return 1;
    StringPairArray entries;
    table->GetAllStrings(entries);
    MenuStringPairs pairs;
    for (uint32_t index = 0; index < entries.GetCount(); ++index)
        pairs.Add(MenuStringPair{entries.GetAt(index)->m_first, entries.GetAt(index)->m_second});
    const RCPtr<LMenuDescriptor> built = BuildMenuFromStrings(pairs);
    if (!built)
        return E_INVALIDARG;
    ClearSelection();
    CloseSubMenu();
    m_menu = built->Clone();
    FillHotKeyTexts(m_menu);
    return RebuildItems();
}

// ---------------------------------------------------------------- hot-key texts

HRESULT LPopupMenu::FillHotKeyTexts(const RCPtr<LMenuDescriptor>& menu)
{
    const RCPtr<LNotificationReceiver> receiver = GetMenuReceiver();
    if (!menu || !receiver)
        return E_FAIL;
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    const HotKeyMap* local = nullptr;
    const HotKeyMap* windowKeys = nullptr;
    // With an explicit receiver there are no local keys, and the window's keys count only when the
    // receiver is that window's posting receiver. Without one, the receiving control supplies its
    // local keys and the keys of its own window.
    if (m_receiver) {
        if (!window)
            return E_FAIL;
        if (window->m_postingReceiver.Get() == m_receiver.Get() && window->GetGlobalHotKeyManager())
            windowKeys = &window->GetGlobalHotKeyManager()->GetHotKeyMap();
    } else if (auto* control = dynamic_cast<LControl*>(receiver.Get())) {
        local = &control->GetLocalHotKeys();
        const RCPtr<LRootWindow> controlWindow = control->GetRootWindowRef();
        if (controlWindow && controlWindow->GetGlobalHotKeyManager())
            windowKeys = &controlWindow->GetGlobalHotKeyManager()->GetHotKeyMap();
    }
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    const HotKeyMap* appKeys = app && app->GetGlobalHotKeyManager() ? &app->GetGlobalHotKeyManager()->GetHotKeyMap() : nullptr;
    for (uint32_t index = 0; index < menu->GetItemCount(); ++index) {
        const RCPtr<LMenuItemDescriptor> item = menu->GetItem(index);
        // An item with children gets no hot-key text of its own; the lookup goes down into its
        // submenu instead.
        if (item->HasItems()) {
            FillHotKeyTexts(RCPtr<LMenuDescriptor>(item.Get()));
            continue;
        }
        if (!item->GetHotKeyText().IsEmpty() || item->GetNotificationName().IsEmpty())
            continue;
        KeyCode key;
        // The nearest map wins: the control's keys, then the window's, then the application's. If
        // the window and the application both bind a name, the window's first key is the one
        // shown.
        for (const HotKeyMap* map : {local, windowKeys, appKeys})
            if (map && FirstKey(*map, item->GetNotificationName(), key)) {
                item->SetHotKeyText(FormatKeyCombination(key));
                break;
            }
    }
    return S_OK;
}

// ---------------------------------------------------------------- rows

HRESULT LPopupMenu::RebuildItems()
{
    if (!m_menu)
        return S_OK;
    const int32_t count = int32_t(m_menu->GetItemCount());
    SetItemCount(count);
    // The height and width below are measured on a row control, so without items or without rows
    // the work ends here with 1, which is still a success code.
    if (count == 0 || GetRowCount() == 0)
        return 1;
    // The last row serves as the ruler for fonts and margins, here and in MeasureMenuItemWidth.
    const RCPtr<LListBoxItem> last = GetRowControl(int32_t(GetRowCount()) - 1);
    auto* measuring = dynamic_cast<LMenuListBoxItem*>(last.Get());
    if (!measuring)
        return E_FAIL;
    if (GetTextMargin() < 0) {
        const RCPtr<LControl>& box = measuring->GetChildControl(Text(kCheckBoxName));
        const RCPtr<LControl>& label = measuring->GetChildControl(Text(kHotKeyLabelName));
        const int32_t boxRight = box ? int32_t(box->GetPosition().x + box->GetSize().x) : 0;
        const int32_t labelRight = label ? int32_t(label->GetPosition().x + label->GetSize().x) : 0;
        // Never less than the room the row's look keeps around its text, or the text is cut.
        int32_t lookMargin = 0;
        int32_t ignored = 0;
        measuring->MeasureItemMetrics(lookMargin, ignored);
        // The margin is the room left of the text, the room right of the hot-key label and the
        // extra. With a check box ending at 20, a row 200 wide and a label ending at 190, it is 20
        // + 10 + 20 = 50; a look margin of 30 leaves it at 50, one of 60 raises it to 60.
        SetTextMargin(std::max(boxRight + int32_t(measuring->GetSize().x - labelRight) + kTextMarginExtra, lookMargin));
    }
    m_separatorHeight = measuring->GetSeparatorHeight();
    // Counted afresh on each rebuild, because GetTotalItemsHeight multiplies this count by the
    // separator height.
    m_separatorCount = 0;
    int32_t width = 0;
    ClearSelection();
    for (int32_t index = 0; index < count; ++index) {
        const RCPtr<LMenuItemDescriptor> item = m_menu->GetItem(uint32_t(index));
        SetItemRecord(index, RCPtr<LRefCountedObject>(item.Get()), 0.0, item->HasItems(), item->IsSeparator());
        SetItemChecked(index, item->IsChecked());
        SetItemSeparator(index, item->IsSeparator());
        m_separatorCount += item->IsSeparator() ? 1 : 0;
        // An item scrolled out of view may have no row, hence the test.
        if (const RCPtr<LListBoxItem> row = GetRowControl(GetItemControlIndex(index)))
            row->UpdateLayout();
        // Every item counts, rows or not: a long menu that scrolls is as wide as its widest item.
        width = std::max(width, MeasureMenuItemWidth(index));
    }
    // The scroll bar's width is added to the client width but not to the list width, so the bar
    // takes no room from the widest item.
    SetClientWidth(*this, std::trunc(GetScrollBarSize().x) + width);
    SetListWidth(width);
    RefreshItemControls(0);
    // The height follows the separators, which the list box does not know.
    SetHeightForItems(GetTotalItemsHeight());
    return S_OK;
}

// Adds the width of the label and of the hot-key text, each in its own font, rounds the sum once
// and then adds the text margin. Texts of 80.3 and 30.4 with a margin of 50 give 111 + 50 = 161. A
// margin still at -1 counts as 0.
int32_t LPopupMenu::MeasureMenuItemWidth(int32_t index) const
{
    if (!m_menu || index < 0 || index >= GetItemCount())
        return 0;
    const RCPtr<LListBoxItem> measuring = GetRowControl(int32_t(GetRowCount()) - 1);
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    double width = 0.0;
    const WideString text = GetItemText(index);
    if (renderer && measuring && measuring->GetFont() && !text.IsEmpty())
        width += renderer->MeasureText(text, measuring->GetFont(), 0, text.GetLength()).width;
    const RCPtr<LMenuItemDescriptor> item = MenuItem(index);
    const RCPtr<LControl> label = measuring ? measuring->GetChildControl(Text(kHotKeyLabelName)) : RCPtr<LControl>();
    if (renderer && item && label && label->GetFont() && !item->GetHotKeyText().IsEmpty())
        width += renderer->MeasureText(item->GetHotKeyText(), label->GetFont(), 0, item->GetHotKeyText().GetLength()).width;
    return RoundHalfAway(width) + std::max(0, GetTextMargin());
}

int32_t LPopupMenu::MeasureItemWidth(int32_t index) const
{
    return MeasureMenuItemWidth(index);
}

HRESULT LPopupMenu::CreateItemControls()
{
    const HRESULT result = LCheckedListBox::CreateItemControls();
    // A new row is taken to be the last one, and it needs the hover registration that Initialize
    // gave to the earlier rows, or its help text would not reach the status bar.
    const RCPtr<LListBoxItem> newest = GetRowControl(int32_t(GetRowCount()) - 1);
    if (Succeeded(result) && newest && m_handler)
        m_handler->RegisterNotification(&LPopupMenu::OnItemHoverChanged,
            RCPtr<LNotificationDistributor>(newest.Get()), NID_HOVER_CONDITION_CHANGE, 0);
    return result;
}

HRESULT LPopupMenu::GetItemControl(int32_t item, int32_t& row)
{
    // The base class picks the row; the rest of this method dresses it for the item. That is why
    // SetItemInfo calls it just to bring a row up to date. A row of -1 means there is nothing to
    // dress.
    const HRESULT result = LCheckedListBox::GetItemControl(item, row);
    if (Failed(result) || row == -1)
        return result;
    const RCPtr<LListBoxItem> control = GetRowControl(row);
    auto* menuRow = dynamic_cast<LMenuListBoxItem*>(control.Get());
    if (!menuRow)
        return result;
    const RCPtr<LControl>& label = menuRow->GetChildControl(Text(kHotKeyLabelName));
    const RCPtr<LMenuItemDescriptor> descriptor = MenuItem(item);
    // A row can stand for an index without an item; the other branch then empties its hot-key text
    // and disables it, so nothing of an earlier item remains visible.
    if (descriptor && item < GetItemCount()) {
        if (label)
            label->SetText(descriptor->GetHotKeyText());
        menuRow->SetSeparatorState(descriptor->IsSeparator());
        menuRow->SetItemEnabled(descriptor->IsEnabled());
        const bool hovered = (menuRow->GetConditions() & kHoverOrHot) != 0;
        // An unchecked item has the same look hovered or not; only a checked one switches to a
        // hover look.
        menuRow->ShowCheckBoxLook(IsItemChecked(item) ? (hovered ? kCheckOnHoverLook : kCheckOnLook) : kCheckOffLook, true);
    } else {
        if (label)
            label->SetText(Text());
        menuRow->SetItemEnabled(false);
        menuRow->ShowLookWithCheckBox(kCheckOffLook, true);
    }
    // The hot-key text in the colour of the row's text: highlighted, dimmed or plain with it.
    const RCPtr<LLook>& rowLook = menuRow->GetLook(-1);
    if (label && rowLook && rowLook->GetTextPart())
        label->SetLookTextPart(-1, rowLook->GetTextPart());
    return result;
}

// Separators have their own height. Five items of which one is a separator, at 20 for an item and
// 6 for a separator, make 4 * 20 + 6 = 86.
int32_t LPopupMenu::GetTotalItemsHeight() const
{
    return (GetItemCount() - m_separatorCount) * GetItemHeight() + m_separatorCount * m_separatorHeight;
}

void LPopupMenu::SetSeparatorMetrics(int32_t height, int32_t count) noexcept
{
    m_separatorHeight = height;
    m_separatorCount = count;
}

// An item that opens a submenu is selectable like any other enabled item; separators are not, even
// though their enabled flag may be set.
bool LPopupMenu::IsItemSelectable(int32_t index) const
{
    const RCPtr<LMenuItemDescriptor> item = MenuItem(index);
    return item && item->IsEnabled() && !item->IsSeparator();
}

HRESULT LPopupMenu::SwapItems(int32_t, int32_t)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------- item states

HRESULT LPopupMenu::UpdateItemStates()
{
    // The receiver's updater is looked up only while none is set, and then kept. An updater given
    // through SetMenuItemUpdater, or handed down by OpenSubMenu, thus takes precedence.
    if (!m_itemUpdater)
        if (auto* control = dynamic_cast<LControl*>(GetMenuReceiver().Get()))
            m_itemUpdater = control->GetMenuItemUpdater();
    if (!m_itemUpdater || !m_menu)
        return S_OK;
    ClearSelection();
    // The decrement in the condition makes the loop run from the last item to the first: three
    // items are visited as 2, 1, 0, and an empty menu is not entered at all.
    for (int32_t index = int32_t(m_menu->GetItemCount()); index-- > 0;) {
        const RCPtr<LMenuItemDescriptor> item = m_menu->GetItem(uint32_t(index));
        if (item->HasItems() || item->IsSeparator())
            continue;
        MenuItemInfo info;
        m_menu->GetItemInfo(uint32_t(index), info);
        // The info starts with the item's present state and the control changes what it wants
        // changed. If it leaves the info alone, SetItemInfo finds no difference and does nothing.
        if (LControl* control = m_itemUpdater->GetControl())
            control->IsCommandEnabled(m_menu, index, item->GetNotificationName(), info);
        SetItemInfo(index, info);
    }
    return S_OK;
}

HRESULT LPopupMenu::SetItemInfo(int32_t index, const MenuItemInfo& info)
{
    const RCPtr<LMenuItemDescriptor> item = MenuItem(index);
    if (!item)
        return E_INVALIDARG;
    MenuItemInfo current;
    m_menu->GetItemInfo(uint32_t(index), current);
    // Returning early with 1 spares the row update, and the rebuild for a label, when nothing
    // differs.
    if (current.enabled == info.enabled && current.checked == info.checked && current.label == info.label)
        return 1;
    // Separators keep their enabled state, and an item with children takes no check mark.
    if (!item->IsSeparator()) {
        item->SetEnabled(info.enabled);
        if (!item->HasItems()) {
            item->SetChecked(info.checked);
            SetItemChecked(index, info.checked);
        }
    }
    if (current.label != info.label) {
        item->SetLabel(info.label);
        // A new label can change the width of the whole popup, so every item is measured again.
        // The rebuild also clears the selection.
        RebuildItems();
    }
    // Called for its side effect: it carries the item's new state over to the row that shows it.
    // The row number itself is not used.
    int32_t row = -1;
    GetItemControl(index, row);
    return S_OK;
}

// ---------------------------------------------------------------- help texts

int LPopupMenu::OnItemHoverChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification)
{
    const auto* conditions = notification ? dynamic_cast<const LConditionsParam*>(notification->GetPayload().Get()) : nullptr;
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!conditions || !app)
        return 0;
    // Only the moment of entering or leaving a row matters. Entering shows the item's help text if
    // it has one; leaving puts the usual status text back.
    if (BecameSet(*conditions, kHoverOrHot)) {
        const RCPtr<LMenuItemDescriptor> item = MenuItem(GetItemIndexOfControl(dynamic_cast<LControl*>(distributor.Get())));
        if (item && !item->GetHelpText().IsEmpty())
            app->SetStatusText(item->GetHelpText(), false);
    } else if (BecameClear(*conditions, kHoverOrHot)) {
        app->RefreshStatusText(false);
    }
    return 0;
}

// ---------------------------------------------------------------- activation

bool LPopupMenu::OnItemActivated()
{
    // The return value tells the list whether the activation is finished: false keeps the menu up
    // because the item only leads to a submenu, true ends it.
    const int32_t current = GetCurrentItem();
    const RCPtr<LMenuItemDescriptor> item = MenuItem(current);
    if (!item)
        return true;
    // An item that has children and also a notification name is treated as a command and
    // activated, not opened.
    if (item->HasItems() && item->GetNotificationName().IsEmpty()) {
        // With the hover timer running or this submenu already open, a click must not open the
        // submenu a second time; OpenSubMenu would close and rebuild it.
        if (m_hoverTimerRunning || m_openSubMenuItem.Get() == item.Get())
            return false;
        OpenSubMenuFromKeys(current);
        return false;
    }
    // Set before the activation moves the focus and closes popups. The parent's next SetFocus uses
    // the flag up instead of asking the menu to close.
    if (LPopupMenu* parent = ParentPopup())
        parent->m_suppressFocusClose = true;
    ActivateMenuItem(item);
    return true;
}

HRESULT LPopupMenu::ActivateMenuItem(const RCPtr<LMenuItemDescriptor>& item)
{
    // Hiding, the receiver's handler and CloseMenu can each lead to this popup being removed from
    // its parent; the reference keeps it alive to the end of the method.
    const RCPtr<LControl> self(this);
    for (LControl* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        if (auto* mainMenu = dynamic_cast<LMainMenu*>(ancestor)) {
            // Only a popup below a menu bar gives the focus back, and it does so before the
            // command is sent, so the handler already finds the focus restored. A target that is
            // no longer in a window is passed over.
            const RCPtr<LControl>& target = mainMenu->GetTargetControl();
            if (target && target->GetRootWindowRef())
                target->SetFocus(true);
            break;
        }
    // The popup is hidden before the command is sent but removed only afterwards, since the code
    // between still uses its menu, its current item and its parents.
    if (m_autoClose && !m_closing)
        SetVisible(false);
    if (const RCPtr<LNotificationReceiver> receiver = GetMenuReceiver()) {
        const int32_t index = GetCurrentItem() < GetItemCount() ? GetCurrentItem() : -1;
        // A top popup reports the choice itself when the list activation ends (it returns true
        // here); only a choice made in a submenu is reported for it, so the report comes once.
        if (IsSubMenu())
            TopPopup()->SendControlNotification(NID_ITEM_ACTIVATED, ConstRCPtr<LRefCountedObject>());
        // For a submenu, m_menu is the parent's item, so the index counts within that submenu and
        // not within the top menu. It is -1 when the current item lies past the end.
        const RCPtr<LMenuActivationParam> payload = LMenuActivationParam::Create(m_menu, index);
        if (!item->GetNotificationName().IsEmpty())
            SendDirectNotification(receiver, item->GetNotificationName().GetConstBuffer(),
                ConstRCPtr<LRefCountedObject>(payload.Get()));
    }
    // Tested again because the handler may have closed the menu in the meantime.
    if (m_autoClose && !m_closing)
        CloseMenu();
    return S_OK;
}

// ---------------------------------------------------------------- submenus

LPopupMenu* LPopupMenu::ParentPopup() const
{
    return dynamic_cast<LPopupMenu*>(GetParent());
}

LPopupMenu* LPopupMenu::TopPopup()
{
    LPopupMenu* top = this;
    while (LPopupMenu* parent = top->ParentPopup())
        top = parent;
    return top;
}

bool LPopupMenu::IsSubMenu() const
{
    return ParentPopup() != nullptr;
}

bool LPopupMenu::IsInMenuChain(const LPopupMenu* popup) const
{
    if (!popup)
        return false;
    // The chain is searched down through the open submenus and up through the parents. The popup
    // itself is not part of the result: asked about itself, it answers false.
    for (const LPopupMenu* below = m_openSubMenu.Get(); below; below = below->m_openSubMenu.Get())
        if (below == popup)
            return true;
    for (const LPopupMenu* above = ParentPopup(); above; above = above->ParentPopup())
        if (above == popup)
            return true;
    return false;
}

HRESULT LPopupMenu::OpenSubMenu(int32_t index)
{
    const RCPtr<LMenuItemDescriptor> item = MenuItem(index);
    LControlFactory* factory = Factory();
    if (!item || !item->HasItems())
        return E_INVALIDARG;
    // At most one submenu is open per popup, so the previous one goes first.
    CloseSubMenu();
    const ConstRCPtr<LControlDescriptor>& own = GetDescriptor();
    if (!factory || !own || !own->GetLayout())
        return E_FAIL;
    // The layout is cloned because its order is raised to the largest value; the popup's own
    // layout must keep its order.
    RCPtr<LLayoutDescriptor> layout = own->GetLayout()->Clone();
    layout->layoutOrder = kSubMenuLayoutOrder;
    const ConstRCPtr<LControlDescriptor> descriptor = factory->DuplicateControlDescriptor(own, layout, Text(kSubMenuName));
    FlushDeferredRemovals();
    // Guards the focus changes that making a child can cause: without the flag a SetFocus on this
    // popup, which holds the focus, would close the whole menu.
    m_suppressFocusClose = true;
    const RCPtr<LControl> created = factory->CreateControl(descriptor, RCPtr<LControl>(this));
    RCPtr<LPopupMenu> submenu(dynamic_cast<LPopupMenu*>(created.Get()));
    if (!submenu)
        return E_FAIL;
    m_openSubMenu = submenu;
    m_openSubMenuItem = RCPtr<LMenuDescriptor>(item.Get());
    // These are handed down before ShowParentItem, which looks up hot-key texts by receiver and
    // would otherwise work without the explicit one. Placement follows it because the size is
    // known only once the rows are built, and showing comes last because it triggers
    // UpdateItemStates.
    submenu->m_receiver = m_receiver;
    submenu->m_autoClose = m_autoClose;
    submenu->m_itemUpdater = m_itemUpdater;
    submenu->ShowParentItem(index);
    PlaceSubMenu(*submenu, index);
    // The focus stays with the top popup, which hands the submenu its keys: a submenu that took
    // the focus from its parent would leave the parent without it, and the parent would close.
    submenu->SetNotFocusable(true);
    submenu->SetVisible(true);
    return S_OK;
}

// Beside the item's row, flipped to the left at the window's right edge and moved up at its
// bottom edge, never above the top of this popup.
void LPopupMenu::PlaceSubMenu(LPopupMenu& submenu, int32_t index)
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    const RectT<int32_t> client = window ? window->GetWindowRect() : RectT<int32_t>{0, 0, 0, 0};
    const int32_t width = RoundHalfAway(submenu.GetSize().x);
    const int32_t height = RoundHalfAway(submenu.GetSize().y);
    const PointT<double> root = GetRootPosition();
    const int32_t rootX = RoundHalfAway(root.x);
    const int32_t rootY = RoundHalfAway(root.y);
    const RectT<double> row = GetItemRect(index);
    // Positions are relative to this popup, and the root position is added only for the tests
    // against the window. Popup at 700, row ending at 150, submenu 120 wide, window 900: 970 is
    // too far, so x becomes -120. With the popup at 50 in a window of 300, -120 would start at
    // -70, so x returns to 150.
    int32_t x = int32_t(row.x + row.width);
    int32_t y = int32_t(row.y);
    if (rootX + x + width > client.width) {
        x = -width;
        if (rootX + x < 0)
            x = int32_t(row.x + row.width);
    }
    if (rootY + y + height > client.height) {
        // With the popup at 300, the row at 250, a submenu 100 high and a window of 600, the end
        // would be 650, so y becomes 600 - 300 - 100 = 200. A height of 400 gives -100, which is
        // raised to 0.
        y = client.height - rootY - height;
        if (y < 0)
            y = 0;
    }
    for (int32_t axis = 0; axis < 2; ++axis) {
        // The placement is read first so that the size goes back unchanged; only the position is
        // replaced, as a plain offset from the parent.
        PositionPlacement position;
        SizePlacement size;
        if (Failed(submenu.GetPlacement(axis, position, size)))
            continue;
        position.reference = kPositionParent;
        position.referenceName = Text();
        position.anchor = 0.0f;
        position.relOffset = 0.0f;
        position.absOffset = axis == 0 ? x : y;
        submenu.SetPlacement(axis, position, size);
    }
}

HRESULT LPopupMenu::CloseSubMenu()
{
    // Stopping the timer first also drops a pending hover opening, whether or not a submenu is
    // open.
    StopHoverTimer();
    if (m_openSubMenu) {
        const RCPtr<LPopupMenu> submenu = m_openSubMenu;
        m_suppressFocusClose = true;
        // Deeper submenus are closed before this one is hidden and removed. The local reference
        // keeps the submenu alive through these calls, and the flag keeps focus changes during
        // them from closing this popup.
        submenu->CloseSubMenu();
        submenu->SetVisible(false);
        RemoveChildControl(RCPtr<LControl>(submenu.Get()));
        m_openSubMenu = nullptr;
    }
    m_openSubMenuItem = nullptr;
    return S_OK;
}

void LPopupMenu::OpenSubMenuFromKeys(int32_t index)
{
    if (Failed(OpenSubMenu(index)) || !m_openSubMenu)
        return;
    // Selecting the first item is what gives the submenu the keyboard: OnKeyHook passes keys on
    // only to a submenu with a current row. One opened by hovering gets no selection here.
    m_openSubMenu->SetSelectedIndex(0, -1, true);
}

// ---------------------------------------------------------------- hover rules

uint32_t LPopupMenu::Now() const
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetTimeMs() : 0;
}

void LPopupMenu::StartHoverTimer()
{
    // Each call restarts the delay, while idle notifications are requested only once per running
    // timer, so that the single stop in StopHoverTimer matches.
    m_hoverStart = Now();
    if (!m_hoverTimerRunning) {
        m_hoverTimerRunning = true;
        StartIdleNotifications();
    }
}

void LPopupMenu::StopHoverTimer()
{
    if (!m_hoverTimerRunning)
        return;
    m_hoverTimerRunning = false;
    StopIdleNotifications();
}

bool LPopupMenu::IsMouseOverRow(int32_t item) const
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    const RCPtr<LListBoxItem> row = GetRowControl(GetItemControlIndex(item));
    if (!window || !row)
        return false;
    const PointT<int32_t> mouse = window->GetMousePosition();
    const PointT<double> root = GetRootPosition();
    const RectT<double> visual = GetVisualPartRect(-1);
    // The mouse position is in window coordinates and the row's rectangle lies within the visual
    // part, so both origins are taken off. The right and bottom edges do not belong to the row: in
    // a row from 0 to 100, 99 is inside and 100 is not.
    const double x = mouse.x - root.x - visual.x;
    const double y = mouse.y - root.y - visual.y;
    const RectT<double> rect = row->GetRect();
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}

// A submenu calls this on its parent when its own selection changes. It puts the parent's
// highlight back on the item that owns the submenu and stops the timer, which may have been
// started by rows the mouse crossed on its way and would close the submenu.
void LPopupMenu::ReselectSubMenuItem()
{
    if (!m_openSubMenuItem || !m_menu)
        return;
    for (uint32_t index = 0; index < m_menu->GetItemCount(); ++index)
        if (m_menu->GetItem(index).Get() == m_openSubMenuItem.Get()) {
            if (GetCurrentItem() != int32_t(index))
                SetSelectedIndex(int32_t(index), int32_t(index), true);
            StopHoverTimer();
            return;
        }
}

void LPopupMenu::OnSelectionChanged()
{
    LCheckedListBox::OnSelectionChanged();
    const RCPtr<LMenuItemDescriptor> item = MenuItem(GetCurrentItem());
    if (!item)
        return;
    if (LPopupMenu* parent = ParentPopup())
        parent->ReselectSubMenuItem();
    // Three cases follow. An item whose submenu is not open starts the timer, but only under the
    // mouse, so moving by keys opens nothing. The item whose submenu is open stops it. A plain
    // item starts it while some submenu is open, and OnIdle then closes that submenu.
    const bool open = m_openSubMenuItem.Get() == item.Get();
    if (item->HasItems() && !open) {
        if (IsMouseOverRow(GetCurrentItem()))
            StartHoverTimer();
    } else if (item->HasItems() && open) {
        StopHoverTimer();
    } else if (m_openSubMenu) {
        m_hoverStart = Now();
        if (!m_hoverTimerRunning) {
            m_hoverTimerRunning = true;
            StartIdleNotifications();
        }
    }
}

void LPopupMenu::OnIdle()
{
    LCheckedListBox::OnIdle();
    const RCPtr<LControl> self(this);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32.
    // CloseSubMenu also stops the timer, so this runs once per delay and must come before
    // OpenSubMenu.
    if (m_hoverTimerRunning && uint32_t(Now() - m_hoverStart) > kHoverDelayMs) {
        CloseSubMenu();
        const RCPtr<LMenuItemDescriptor> item = MenuItem(GetCurrentItem());
        if (item && item->HasItems())
            OpenSubMenu(GetCurrentItem());
    }
    if (m_rescalePending) {
        // The limits come first, because they reset the text margin that RebuildItems then
        // measures at the new scale. The stop at the end answers the one start made in SetScaleXY.
        m_rescalePending = false;
        UpdateSizeLimits();
        RebuildItems();
        StopIdleNotifications();
    }
}

HRESULT LPopupMenu::SetScaleXY(double x, double y)
{
    const HRESULT result = LCheckedListBox::SetScaleXY(x, y);
    // One idle request serves a pending rescale, however often the scale changes before it runs.
    if (!m_rescalePending) {
        m_rescalePending = true;
        StartIdleNotifications();
    }
    return result;
}

// ---------------------------------------------------------------- keys, focus and the mouse

HRESULT LPopupMenu::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return S_FALSE;
    const RCPtr<LControl> self(this);
    // The top popup keeps the focus: keys reach a submenu that has a current row through it.
    if (m_openSubMenu && m_openSubMenu->GetCurrentItem() >= 0)
        return m_openSubMenu->OnKeyHook(key);
    switch (key->m_key.PressCode()) {
    case KeyCode::KeyDownCode(VirtualKeys::kLeft):
        // Left closes this submenu through its parent, which removes it, hence the reference held
        // above. In a top popup the key does nothing but is still reported as handled.
        if (LPopupMenu* parent = ParentPopup())
            parent->CloseSubMenu();
        return S_OK;
    case KeyCode::KeyDownCode(VirtualKeys::kRight): {
        const RCPtr<LMenuItemDescriptor> item = MenuItem(GetCurrentItem());
        if (item && item->HasItems())
            OpenSubMenuFromKeys(GetCurrentItem());
        return S_OK;
    }
    case KeyCode::KeyDownCode(VirtualKeys::kEscape):
        // A popup that closes itself takes the whole chain down; any other one leaves closing to
        // its combo menu.
        if (m_autoClose && !m_closing)
            CloseMenu();
        else
            CloseOwningComboMenu();
        return S_OK;
    default:
        return LCheckedListBox::OnKeyHook(key);
    }
}

// A combo menu's popup does not close itself; a keyboard user still needs a key that leaves the
// menu, so Escape closes it through its menu button, which takes the focus back.
void LPopupMenu::CloseOwningComboMenu()
{
    const RCPtr<LComboMenu> owner(dynamic_cast<LComboMenu*>(GetParent()));
    if (!owner || !owner->IsMenuOpen())
        return;
    owner->ShowMenu(false);
    owner->SetFocus(true);
}

HRESULT LPopupMenu::SetFocus(bool first)
{
    // A popup still being made (its bars settling) is not asked to close.
    if (IsInitialized() && HasOrContainsFocus() && !m_suppressFocusClose && m_autoClose && !m_closing)
        CloseMenu();
    // The flag covers one call only: whoever sets it protects the next SetFocus, and later ones
    // follow the normal rule again.
    m_suppressFocusClose = false;
    return LCheckedListBox::SetFocus(first);
}

// Accepts the click without moving the focus. Going through SetFocus here would close a popup that
// already holds the focus.
HRESULT LPopupMenu::TakeFocusOnClick(const RCPtr<LControl>&)
{
    return S_OK;
}

HRESULT LPopupMenu::CloseMenu()
{
    // Marked at every level on the way up before anything is removed, because hiding and focus
    // changes during the removal would otherwise start closing again through OnConditionsChanged
    // or SetFocus.
    m_closing = true;
    if (LPopupMenu* parent = ParentPopup()) {
        parent->CloseMenu();
        return S_OK;
    }
    // Removal from the parent may drop the last other reference while this method is still
    // running.
    const RCPtr<LControl> self(this);
    StopHoverTimer();
    CloseSubMenu();
    if (LControl* parent = GetParent())
        return parent->RemoveChildControl(self);
    return 1;
}

void LPopupMenu::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    LCheckedListBox::OnConditionsChanged(conditions);
    if (!conditions)
        return;
    const RCPtr<LControl> self(this);
    const uint32_t changed = uint32_t(conditions->m_previousConditions ^ conditions->m_currentConditions);
    // Losing the focus closes only a top popup that closes itself and is laid out visibly with a
    // real size. Submenus are left out because they do not take the focus.
    if ((changed & (kHasFocus | kContainsFocus)) != 0 && !IsSubMenu() && !HasOrContainsFocus()
        && GetLayout() && GetLayout()->visible && GetSize().x > 0 && GetSize().y > 0 && m_autoClose && !m_closing)
        CloseMenu();
    if (BecameSet(*conditions, kDisplayed)) {
        // A popup can be shown again after closing, so the mark is cleared at each showing, and
        // the item states are asked for anew then.
        m_closing = false;
        UpdateItemStates();
    } else if (BecameClear(*conditions, kDisplayed) && !IsSubMenu()) {
        CloseSubMenu();
    }
}

void LPopupMenu::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move)
{
    LCheckedListBox::OnMouseMoveHook(move);
    if (!move || (GetConditions() & kLeftDrag) == 0)
        return;
    // The point is relative to this popup, and the far edges are outside: at a width of 120, x =
    // 119 is inside and x = 120 is not.
    const PointT<int32_t> point = move->GetPoint();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < RoundHalfAway(GetSize().x)
        && point.y < RoundHalfAway(GetSize().y);
    if (!inside)
        HandCaptureOver(point);
}

// A drag that leaves the popup goes on in the menu under the pointer: a menu-bar entry, or a
// popup of the same chain.
void LPopupMenu::HandCaptureOver(PointT<int32_t> point)
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!window)
        return;
    const PointT<double> root = GetRootPosition();
    PointT<int32_t> local{0, 0};
    const RCPtr<LControl> under = window->ControlAtPoint(
        {point.x + RoundHalfAway(root.x), point.y + RoundHalfAway(root.y)}, local, false);
    // Nothing under the pointer, or this popup itself, leaves the capture where it is.
    if (!under || under.Get() == this)
        return;
    if (dynamic_cast<LComboMenu*>(under.Get())) {
        under->BeginCapture(1, 0, 0);
        return;
    }
    // The nearest popup around the control decides, and the search ends there. A popup outside
    // this chain does not get the capture.
    for (LControl* control = under.Get(); control; control = control->GetParent())
        if (auto* popup = dynamic_cast<LPopupMenu*>(control)) {
            if (popup != this && IsInMenuChain(popup))
                popup->BeginCapture(1, 0, 0);
            return;
        }
}

HRESULT LPopupMenu::ShowAtMousePosition()
{
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    const PointT<int32_t> mouse = window ? window->GetMousePosition() : PointT<int32_t>{0, 0};
    const RectT<int32_t> client = window ? window->GetWindowRect() : RectT<int32_t>{0, 0, 0, 0};
    const PointT<double> parentRoot = GetParent() ? GetParent()->GetRootPosition() : PointT<double>{0.0, 0.0};
    for (int32_t axis = 0; axis < 2; ++axis) {
        const int32_t size = RoundHalfAway(axis == 0 ? GetSize().x : GetSize().y);
        const int32_t limit = axis == 0 ? client.width : client.height;
        int32_t p = axis == 0 ? mouse.x : mouse.y;
        // Keeps the popup within the window. With the mouse at 780, a size of 150 and a window of
        // 800, p becomes 650; a popup larger than the window would go below 0 and starts at 0
        // instead.
        if (p + size > limit)
            p = limit - size;
        if (p < 0)
            p = 0;
        PositionPlacement position;
        SizePlacement sizePlacement;
        if (Failed(GetPlacement(axis, position, sizePlacement)))
            continue;
        position.reference = kPositionParent;
        position.referenceName = Text();
        position.anchor = 0.0f;
        position.relOffset = 0.0f;
        // The offset is relative to the parent, so its root position comes off: 650 in the window
        // is 620 for a parent at 30.
        position.absOffset = p - RoundHalfAway(axis == 0 ? parentRoot.x : parentRoot.y);
        SetPlacement(axis, position, sizePlacement);
    }
    SetVisible(true);
    // The test matters: SetFocus on a popup that already has the focus can close it.
    if (!HasFocus())
        SetFocus(true);
    return S_OK;
}

void LPopupMenu::AnnounceOpenedTo(LControl& owner)
{
    owner.OnContextMenuOpened(RCPtr<LPopupMenu>(this));
}

} // namespace KX
