/*
 * Binds key codes to notification names and finds the name for a pressed key. String table entries
 * are filtered by prefix, parsed into key codes and passed to AddKeyCode, which refuses a key that
 * FindNotification already answers, so one key leads to at most one name.
 */
#include "KXFramework/ControlBase/Windowing/HotKeyMap.h"

#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/ControlBase/Text/StringTable.h"

namespace KX {

HRESULT HotKeyMap::AddFromStringTable(const ConstRCPtr<LStringTable>& table, const Text& prefix)
{
    if (!table)
        return E_INVALIDARG;
    StringPairArray entries;
    table->GetAllStrings(entries);
    return AddFromEntries(entries, prefix);
}

HRESULT HotKeyMap::AddFromEntries(const IArray<Entry>& entries, const Text& prefix)
{
    // The dot keeps prefix Keys from taking KeysOld.Save; Keys.File.Save binds the name Save.
    const Text lead = prefix + Text(u".");
    for (uint32_t index = 0; index < entries.GetCount(); ++index) {
        const Entry& entry = *entries.At(index);
        if (!entry.m_first.StartsWith(lead))
            continue;
        const int32_t lastDot = entry.m_first.ReverseFind('.');
        const KeyCode key = ParseKeyCombination(entry.m_second);
        // The result is ignored, so a refused entry does not stop the rest; from a string table
        // the entries come sorted by id and the lowest id wins.
        if (!key.IsEmpty())
            AddKeyCode(key, entry.m_first.Mid(lastDot + 1));
    }
    return S_OK;
}

HRESULT HotKeyMap::AddKeyCode(const KeyCode& key, const Text& notificationName)
{
    // Uses the looser match, so a character that differs from a bound one only in Ctrl or Shift is
    // refused too.
    if (notificationName.IsEmpty() || !FindNotification(key).IsEmpty())
        return E_INVALIDARG;
    // Creates the list if missing, so it must follow the checks; otherwise a refused key could
    // leave an empty list that HasNotification reports.
    Array<KeyCode>& keys = m_keysByNotification[notificationName];
    if (HoldsEqualKey(keys, key))
        return S_FALSE;
    keys.Add(key);
    return S_OK;
}

HotKeyMap::Text HotKeyMap::FindNotification(const KeyCode& key) const
{
    for (const auto& [name, keys] : m_keysByNotification)
        if (HoldsMatchingKey(keys, key))
            return name;
    return Text();
}

Array<KeyCode> HotKeyMap::GetKeyCodes(const Text& notificationName) const
{
    const auto found = m_keysByNotification.find(notificationName);
    return found == m_keysByNotification.end() ? Array<KeyCode>() : found->second;
}

bool HotKeyMap::HasNotification(const Text& notificationName) const
{
    return !notificationName.IsEmpty() && m_keysByNotification.count(notificationName) != 0;
}

bool HotKeyMap::HoldsEqualKey(const Array<KeyCode>& keys, const KeyCode& key)
{
    for (uint32_t index = 0; index < keys.GetCount(); ++index)
        if (*keys.At(index) == key)
            return true;
    return false;
}

bool HotKeyMap::HoldsMatchingKey(const Array<KeyCode>& keys, const KeyCode& sought)
{
    for (uint32_t index = keys.GetCount(); index > 0; --index)
        if (sought.Matches(*keys.At(index - 1)))
            return true;
    return false;
}

} // namespace KX
