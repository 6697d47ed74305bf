#pragma once
// Hot keys: key codes bound to notification names. A key code is bound to at most one
// notification; the first binding read wins.

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/Array.h"

#include <map>

namespace KX {

class LStringTable;

class HotKeyMap {
public:
    using Text = StringT<char16_t, char>;
    // (identifier, text) entries as a string table lists them.
    using Entry = Pair<Text, Text>;

    // E_INVALIDARG without a table; else binds the table's entries in its current language, as
    // AddFromEntries does. Result 0.
    HRESULT AddFromStringTable(const ConstRCPtr<LStringTable>& table, const Text& prefix);
    // Binds every entry whose identifier begins with the prefix and "." to the notification named
    // by the identifier after its last ".". Result 0.
    HRESULT AddFromEntries(const IArray<Entry>& entries, const Text& prefix);
    // E_INVALIDARG when the key is bound already or the name is empty; 1 when the notification
    // holds an equal key; else 0.
    HRESULT AddKeyCode(const KeyCode& key, const Text& notificationName);
    // The notification bound to a key matching the sought one, or the empty text.
    Text FindNotification(const KeyCode& key) const;
    Array<KeyCode> GetKeyCodes(const Text& notificationName) const;
    bool HasNotification(const Text& notificationName) const;
    void RemoveAll() { m_keysByNotification.clear(); }
    bool IsEmpty() const { return m_keysByNotification.empty(); }

private:
    static bool HoldsEqualKey(const Array<KeyCode>& keys, const KeyCode& key);
    static bool HoldsMatchingKey(const Array<KeyCode>& keys, const KeyCode& sought);

    std::map<Text, Array<KeyCode>> m_keysByNotification;
};

} // namespace KX
