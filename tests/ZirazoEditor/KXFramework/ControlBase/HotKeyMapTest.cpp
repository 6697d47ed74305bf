/*
 * Tests the way from a key press to a notification. A map binds key codes to notification names,
 * filled one by one or from string table entries whose identifiers carry a prefix and whose texts
 * name a key combination. The hot key manager looks a pressed key up in such a map and sends the
 * bound name, with a key event as payload, to a receiver. A recording receiver stands at the end
 * of that path so the tests can see what arrived.
 */
#include "KXFramework/ControlBase/Windowing/GlobalHotKeyManager.h"
#include "KXFramework/ControlBase/Windowing/HotKeyMap.h"
#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationReceiver.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KX::FromUtf8;
using KX::HotKeyMap;
using KX::KeyCode;
using KX::ParseKeyCombination;
using KX::ToUtf8;

// The identifier is a prefix, a dot and the notification name; the text is the key combination
// bound to it.
HotKeyMap::Entry MakeEntry(const char* identifier, const char* text)
{
    return {FromUtf8(identifier), FromUtf8(text)};
}

TEST(HotKeyMap, FirstBindingOfAKeyWins)
{
    KX::Array<HotKeyMap::Entry> entries;
    entries.Add(MakeEntry("GHK.NID_EDIT_COPY_REQ", "Ctrl+VKEY_C"));
    // The same key as the entry above, since key names are read without regard to case. The later
    // binding is dropped, yet AddFromEntries still returns S_OK.
    entries.Add(MakeEntry("GHK.NID_OTHER_REQ", "ctrl+vkey_c"));
    entries.Add(MakeEntry("GHK.NID_EDIT_DELETE_REQ", "VKEY_DELETE"));
    entries.Add(MakeEntry("GHK_WIN.NID_APP_EXIT_REQ", "Alt+VKEY_F4"));
    entries.Add(MakeEntry("LHK.NID_LOCAL", "VKEY_F1"));
    HotKeyMap map;
    EXPECT_EQ(map.AddFromEntries(entries, FromUtf8("GHK")), KX::S_OK);

    EXPECT_EQ(ToUtf8(map.FindNotification(ParseKeyCombination(FromUtf8("Ctrl+VKEY_C")))), "NID_EDIT_COPY_REQ");
    EXPECT_FALSE(map.HasNotification(FromUtf8("NID_OTHER_REQ")));
    EXPECT_TRUE(map.HasNotification(FromUtf8("NID_EDIT_DELETE_REQ")));
    // The prefix has to match up to the dot, so "GHK" does not take in "GHK_WIN." entries.
    EXPECT_FALSE(map.HasNotification(FromUtf8("NID_APP_EXIT_REQ"))) << "another prefix";
    EXPECT_FALSE(map.HasNotification(FromUtf8("NID_LOCAL")));
    EXPECT_FALSE(map.HasNotification(FromUtf8("")));

    HotKeyMap windows;
    windows.AddFromEntries(entries, FromUtf8("GHK_WIN"));
    EXPECT_EQ(ToUtf8(windows.FindNotification(KeyCode::FromHotKey(115, KX::KeyModifiers::kAlt))), "NID_APP_EXIT_REQ");
}

TEST(HotKeyMap, BindsFromAStringTableInItsCurrentLanguage)
{
    KX::StringTableEntries entries;
    entries[FromUtf8("GHK.NID_EDIT_DELETE_REQ")].strings[KX::kLanguageEnglish] = FromUtf8("VKEY_DELETE");
    entries[FromUtf8("GHK.NID_EDIT_COPY_REQ")].strings[KX::kLanguageEnglish] = FromUtf8("Ctrl+VKEY_C");
    entries[FromUtf8("TOOLTIP")].strings[KX::kLanguageEnglish] = FromUtf8("VKEY_F1");
    const KX::RCPtr<KX::LStringTable> table = KX::LStringTable::Create(entries);
    // Set before the table is handed to the map, because the map reads the key texts in the
    // table's current language.
    table->currentLanguage = KX::kLanguageEnglish;
    HotKeyMap map;
    EXPECT_EQ(map.AddFromStringTable(KX::ConstRCPtr<KX::LStringTable>(), FromUtf8("GHK")), KX::E_INVALIDARG);
    EXPECT_EQ(map.AddFromStringTable(table, FromUtf8("GHK")), KX::S_OK);
    EXPECT_EQ(ToUtf8(map.FindNotification(ParseKeyCombination(FromUtf8("VKEY_DELETE")))), "NID_EDIT_DELETE_REQ");
    EXPECT_TRUE(map.HasNotification(FromUtf8("NID_EDIT_COPY_REQ")));
    // The TOOLTIP text would parse as a key, but its identifier lacks the prefix, so F1 stays
    // unbound.
    EXPECT_TRUE(map.FindNotification(ParseKeyCombination(FromUtf8("VKEY_F1"))).IsEmpty());
}

// A key has at most one name, while a name may have several keys. The refused calls change
// nothing: f2 is still free after the empty name, and GetKeyCodes lists the keys in the order they
// were added.
TEST(HotKeyMap, AddKeyCodeResults)
{
    HotKeyMap map;
    const KeyCode f1 = ParseKeyCombination(FromUtf8("VKEY_F1"));
    const KeyCode f2 = ParseKeyCombination(FromUtf8("VKEY_F2"));
    EXPECT_EQ(map.AddKeyCode(f1, FromUtf8("NID_A")), KX::S_OK);
    EXPECT_EQ(map.AddKeyCode(f1, FromUtf8("NID_A")), KX::E_INVALIDARG) << "bound already, to the same name too";
    EXPECT_EQ(map.AddKeyCode(f1, FromUtf8("NID_B")), KX::E_INVALIDARG);
    EXPECT_EQ(map.AddKeyCode(f2, FromUtf8("")), KX::E_INVALIDARG);
    EXPECT_EQ(map.AddKeyCode(f2, FromUtf8("NID_A")), KX::S_OK);
    const KX::Array<KeyCode> keys = map.GetKeyCodes(FromUtf8("NID_A"));
    ASSERT_EQ(keys.GetCount(), 2u);
    EXPECT_EQ(*keys.At(0), f1);
    EXPECT_EQ(*keys.At(1), f2);
    EXPECT_EQ(map.GetKeyCodes(FromUtf8("NID_NONE")).GetCount(), 0u);
}

// Records what reaches it, as the application's center or a root window's queue would take it.
class RecordingReceiver : public KX::LNotificationReceiver {
public:
    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>&,
                             const KX::RCPtr<KX::LNotification>& notification) override
    {
        names.push_back(ToUtf8(notification->GetName()));
        // Keeps the latest payload only, and null if it is not a key event. Holding a reference
        // keeps the event alive after the notification is gone.
        payload = dynamic_cast<const KX::LKeyParam*>(notification->GetPayload().Get());
    }
    KX::HRESULT UnregisterNotification(const KX::RCPtr<KX::LNotificationDistributor>&, const KX::WideChar*) override
    {
        return KX::S_OK;
    }

    std::vector<std::string> names;
    KX::ConstRCPtr<KX::LKeyParam> payload;
};

TEST(GlobalHotKeyManager, KeyDownAndRepeatTriggerKeyUpNever)
{
    const KX::RCPtr<RecordingReceiver> receiver(new RecordingReceiver());
    const KX::RCPtr<KX::LGlobalHotKeyManager> manager(new KX::LGlobalHotKeyManager(receiver));
    manager->GetHotKeyMap().AddKeyCode(ParseKeyCombination(FromUtf8("Ctrl+VKEY_C")), FromUtf8("NID_EDIT_COPY_REQ"));

    // A press carries the general Ctrl bit and the bit for its side. The binding names plain Ctrl
    // and still matches, so the lookup does not depend on the side.
    const uint32_t leftCtrl = KX::KeyModifiers::kCtrl | KX::KeyModifiers::kLeftCtrl;
    auto press = [&](bool down, bool repeat) {
        const KX::RCPtr<KX::LKeyParam> event(new KX::LKeyParam(KeyCode::FromKey('C', down, repeat, leftCtrl), 0));
        return manager->ProcessKey(*event);
    };
    EXPECT_EQ(press(true, false), KX::S_OK);
    EXPECT_EQ(press(true, true), KX::S_OK);
    // A release returns S_FALSE and sends nothing, which is why just two names arrive from three
    // calls.
    EXPECT_EQ(press(false, true), KX::S_FALSE);
    ASSERT_EQ(receiver->names.size(), 2u);
    EXPECT_EQ(receiver->names[0], "NID_EDIT_COPY_REQ");
    ASSERT_TRUE(receiver->payload);
    EXPECT_EQ(receiver->payload->IsFromKeyboard(), 1) << "the manager's own event comes from the keyboard";
    // The payload keeps which Ctrl was held, though its text form below shows plain "Ctrl".
    EXPECT_EQ(receiver->payload->GetKeyCode().sides, KeyCode::kSideLeftCtrl);
    EXPECT_EQ(ToUtf8(receiver->payload->ToString()), "Ctrl+VKEY_C");
}

} // namespace
