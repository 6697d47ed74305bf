// Who acts on a key, in a fixed order: the focus control's local hot keys, its class's own key
// handling, the local hot keys of its siblings, then the window's and the application's hot keys.
// A TAB moves the focus along the tab order instead, Ctrl+TAB one level further up.

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/GlobalHotKeys.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Control/SiblingKeyParam.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClientPool.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace KX {

namespace {

// A TAB key-down: a virtual key, not the empty key.
bool IsTabKeyDown(const KeyCode& key)
{
    return (key.code & KeyCode::kVirtualKeyMask) != 0 && (key.code & KeyCode::kNoKeyBit) == 0 && key.IsKeyDown()
        && key.GetVirtualKey() == VirtualKeys::kTab;
}

RCPtr<LControl> LastVisited(const LKeyParam& key)
{
    const uint32_t count = key.m_visited.GetCount();
    return count == 0 ? RCPtr<LControl>() : *key.m_visited.GetAt(count - 1);
}

// A handler that acts on a sibling key marks it taken.
bool IsTaken(const LSiblingKeyParam& param)
{
    return param.m_pending != -1;
}

void MarkTaken(const LSiblingKeyParam& param)
{
    // The payload travels as a constant; the flag is the one thing its receivers answer in it.
    const_cast<LSiblingKeyParam&>(param).m_pending = 0;
}

} // namespace

// ---------------------------------------------------------------- the focus control

HRESULT LControl::OnKey(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    if (!AcceptsInput())
        return S_FALSE;
    const RCPtr<LControl> self(this);
    const RCPtr<LSiblingKeyParam> own = LSiblingKeyParam::Create(*key, self);
    SendDirectNotification(self, NID_SIBLING_KEY, ConstRCPtr<LRefCountedObject>(own));
    if (IsTaken(*own) || OnKeyHook(key) != S_FALSE)
        return S_OK;
    key->m_visited.Add(self);
    if (IsTabKeyDown(key->m_key)) {
        if (!m_wantsTab)
            PassTabUp(key);
    } else if (m_parent) {
        RCPtr<LControl>(m_parent)->OnKeyDown(key);
    } else {
        ProcessGlobalHotKeys(key);
    }
    return S_OK;
}

HRESULT LControl::OnKeyHook(const RCPtr<LKeyParam>&)
{
    return S_FALSE;
}

// The local hot keys of this control, for a key its sibling (or the control itself) passed on.
int LControl::OnSiblingKeyNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* param = notification ? dynamic_cast<const LSiblingKeyParam*>(notification->GetPayload().Get()) : nullptr;
    if (!param || !AcceptsInput())
        return 1;
    KeyCode key;
    key.code = param->m_code;
    key.sides = param->m_sides;
    key.repeat = uint8_t(param->m_repeat);
    const Text bound = m_localHotKeys.FindNotification(key);
    if (bound.IsEmpty())
        return 1;
    MarkTaken(*param);
    SendDirectNotification(RCPtr<LNotificationReceiver>(this), bound.GetConstBuffer(),
        ConstRCPtr<LRefCountedObject>(param));
    return 1;
}

// ---------------------------------------------------------------- the parent of the focus control

HRESULT LControl::OnKeyDown(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    if (OnSiblingKey(key))
        ProcessGlobalHotKeys(key);
    return S_OK;
}

void LControl::ProcessGlobalHotKeys(const RCPtr<LKeyParam>& key)
{
    KX::ProcessGlobalHotKeys(GetRootWindowRef().Get(), key);
}

bool LControl::OnSiblingKey(const RCPtr<LKeyParam>& key)
{
    const RCPtr<LNotificationClientPool> clients = FindClientPool(InternNotificationName(NID_SIBLING_KEY));
    if (!key || !clients || clients->GetCount() == 0)
        return true;
    const RCPtr<LControl> self(this);
    const RCPtr<LControl> source = LastVisited(*key);
    const RCPtr<LSiblingKeyParam> param = LSiblingKeyParam::Create(*key, source);
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_SIBLING_KEY, ConstRCPtr<LRefCountedObject>(param));
    Array<int32_t> order;
    OrderSiblingKeyClients(key, clients, order);
    const LNotificationClient* sourceClient = source.Get();
    for (uint32_t position = order.GetCount(); position-- > 0;) {
        const int32_t index = *order.GetAt(position);
        if (clients->GetClientAt(index).Get() == sourceClient)
            continue;
        clients->DispatchToClientAt(RCPtr<LNotificationDistributor>(this), index, notification);
        if (IsTaken(*param))
            return false;
    }
    return true;
}

namespace {

struct SiblingKeyEntry {
    int32_t index;
    int64_t position;
    bool focusable;
};

} // namespace

void LControl::OrderSiblingKeyClients(const RCPtr<LKeyParam>& key, const RCPtr<LNotificationClientPool>& clients,
    Array<int32_t>& order)
{
    order.RemoveAll();
    if (!clients)
        return;
    std::vector<SiblingKeyEntry> entries;
    int64_t outsider = INT32_MIN;
    for (int32_t index = 0; index < clients->GetCount(); ++index) {
        const RCPtr<LNotificationClient> client = clients->GetClientAt(index);
        const auto* control = dynamic_cast<const LControl*>(client.Get());
        if (control && control->m_parent.Get() == this)
            entries.push_back({index, m_children.IndexOf(control, kTabOrder), !control->m_notFocusable});
        else
            entries.push_back({index, outsider++, control && !control->m_notFocusable});
    }
    std::stable_sort(entries.begin(), entries.end(),
        [](const SiblingKeyEntry& a, const SiblingKeyEntry& b) { return a.position < b.position; });

    const auto firstFocusable = std::find_if(entries.begin(), entries.end(), [](const SiblingKeyEntry& e) { return e.focusable; });
    const RCPtr<LControl> source = key ? LastVisited(*key) : RCPtr<LControl>();
    const int64_t sourcePosition = source ? m_children.IndexOf(source.Get(), kTabOrder) : -1;
    const auto after = std::find_if(firstFocusable, entries.end(),
        [sourcePosition](const SiblingKeyEntry& e) { return e.position > sourcePosition; });
    const auto append = [&order](auto from, auto to) {
        for (auto entry = from; entry != to; ++entry)
            order.Add(entry->index);
    };
    append(entries.begin(), firstFocusable);
    append(after, entries.end());
    append(firstFocusable, after);
}

// ---------------------------------------------------------------- tab navigation

HRESULT LControl::OnTabKey(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    const bool backwards = (key->m_key.code & KeyCode::kShiftBit) != 0;
    if ((key->m_key.code & KeyCode::kCtrlBit) != 0) {
        KeyCode tab;
        tab.code = VirtualKeys::kTab | (backwards ? KeyCode::kShiftBit : 0);
        const RCPtr<LKeyParam> levelUp(new LKeyParam(tab, 0));
        levelUp->m_visited.Add(self);
        HandTabUp(levelUp);
        return S_OK;
    }
    if (!TabToNextChild(key, backwards) && !key->m_fromKeyboard)
        PassTabUp(key);
    return S_OK;
}

// True when the walk ended: a child took the focus, or the key went up a level.
bool LControl::TabToNextChild(const RCPtr<LKeyParam>& key, bool backwards)
{
    RCPtr<LControl> from = LastVisited(*key);
    RCPtr<LControl> next = GetNextTabStop(from, backwards);
    // Every child is met at most once before the walk comes back round.
    for (uint32_t steps = 0; next && next != from && steps <= m_children.GetCount(); ++steps) {
        if (!key->m_fromKeyboard && !LiesBeyond(next, from, backwards)) {
            PassTabUp(key);
            return true;
        }
        if (next->CanTakeOrPassFocus()) {
            next->SetFocus(!backwards);
            return true;
        }
        if (!from->IsDisplayed(true) || !from->IsEnabled(true))
            from = next;
        next = GetNextTabStop(next, backwards);
    }
    return false;
}

// Whether next comes after from in the tab order, in the direction of the walk; a walk that
// wraps round has exhausted this level.
bool LControl::LiesBeyond(const RCPtr<LControl>& next, const RCPtr<LControl>& from, bool backwards) const
{
    const int32_t i = m_children.IndexOf(from.Get(), kTabOrder);
    const int32_t j = m_children.IndexOf(next.Get(), kTabOrder);
    return backwards ? j < i : j > i;
}

// This level is done: the key goes on as if this control had passed it.
void LControl::PassTabUp(const RCPtr<LKeyParam>& key)
{
    if (LastVisited(*key).Get() != this)
        key->m_visited.Add(RCPtr<LControl>(this));
    HandTabUp(key);
}

void LControl::HandTabUp(const RCPtr<LKeyParam>& key)
{
    if (m_parent)
        RCPtr<LControl>(m_parent)->OnTabKey(key);
    else if (const RCPtr<LRootWindow> root = GetRootWindowRef())
        root->TabOut(key);
}

LControl::LocalHotKey LControl::GetLocalHotKey(const Text& notificationName) const
{
    const Array<KeyCode> keys = m_localHotKeys.GetKeyCodes(notificationName);
    if (keys.GetCount() == 0)
        return {};
    const KeyCode& key = *keys.GetAt(0);
    const uint32_t modifiers = KeyCode::ModifiersOfBits(key.code);
    return {int32_t(key.GetVirtualKey()), int32_t(modifiers & ~KeyModifiers::kExtra), (modifiers & KeyModifiers::kExtra) != 0};
}

} // namespace KX
