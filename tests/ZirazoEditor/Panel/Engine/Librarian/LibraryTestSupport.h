#pragma once
// A documents folder of its own for each test, with a fake engine, preset file helpers and a
// listener on a library's notification center.

#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"
#include "Panel/UI/DriverCommon/ZirazoManager.h"
#include "tests/ZirazoEditor/Panel/Engine/Librarian/FakeParamEngine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace KXTest {

using ValueArray = KX::Array<KX::LZirazoManager::ParamValue>;

inline KX::WideString Wide(const std::string& text)
{
    KX::WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}

inline std::string Narrow(const KX::WideString& text)
{
    const KX::NarrowString narrow = text.ToNarrow();
    return std::string(narrow.GetConstBuffer(), narrow.GetLength());
}

inline KX::VariantFast Text(const char* text)
{
    KX::VariantFast value;
    value.Set(text);
    return value;
}

inline KX::VariantFast ByteValue(uint8_t byte)
{
    KX::VariantFast value;
    value.Set(byte);
    return value;
}

// A small preset: name, three tags, author, notes and a few sound parameters.
inline ValueArray MakePreset(const char* name, const char* author, const char* notes, uint8_t tag1 = 0,
                             uint8_t tag2 = 0, uint8_t tag3 = 0)
{
    ValueArray values;
    const KX::VariantFast info[] = {Text(name), ByteValue(tag1), ByteValue(tag2), ByteValue(tag3), Text(author), Text(notes)};
    static_assert(std::size(info) == KX::kZirazoLibraryInfoIdCount);
    for (uint32_t id = 0; id < KX::kZirazoLibraryInfoIdCount; ++id)
        values.Add({id, KX::VariantFast(), info[id]});
    for (uint32_t id = KX::kZirazoLibraryInfoIdCount; id < 12; ++id)
        values.Add({id, KX::VariantFast(), KX::VariantFast(static_cast<int16_t>(id * 100))});
    return values;
}

inline KX::RCPtr<KX::LZirazoManager> MakeManager()
{
    KX::RCPtr<KX::LZirazoManager> manager;
    KX::LZirazoManager::Create(manager, KXTest::TestEngineApplication::Instance().GetParamEngine());
    return manager;
}

inline ValueArray ReadPreset(const std::string& path)
{
    ValueArray values;
    EXPECT_EQ(MakeManager()->ReadZirazoFile(Wide(path), values), 0) << path;
    return values;
}

inline KX::VariantFast ValueOf(const ValueArray& values, uint32_t id)
{
    for (uint32_t i = 0; i < values.GetCount(); ++i)
        if (values.GetAt(i)->m_id == id)
            return values.GetAt(i)->m_value;
    return KX::VariantFast();
}

inline std::string TextOf(const ValueArray& values, uint32_t id)
{
    const KX::VariantFast value = ValueOf(values, id);
    return value.GetStringA() != nullptr ? value.GetStringA() : "";
}

class NotificationRecorder : public KX::LNotificationClient {
public:
    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>&,
                             const KX::RCPtr<KX::LNotification>& notification) override
    {
        m_names.push_back(Narrow(notification->GetName()));
        m_payloads.push_back(notification->GetPayload());
    }
    std::vector<std::string> m_names;
    std::vector<KX::ConstRCPtr<KX::LRefCountedObject>> m_payloads;
};

class LibraryFolderTest : public ::testing::Test {
protected:
    LibraryFolderTest()
    {
        if (const char* previous = std::getenv("XDG_DOCUMENTS_DIR"))
            m_previousDocuments = previous;
        setenv("XDG_DOCUMENTS_DIR", m_folder.Path().c_str(), 1);
        m_product = (m_folder.Path() / "Varn" / "Velmora").string();
        m_presets = m_product + "/Zirazos";
    }
    ~LibraryFolderTest() override
    {
        if (m_recorder)
            m_recorder->UnregisterAll();
        KX::LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
        // Later tests in this process must not write into this test's removed folder.
        if (m_previousDocuments.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", m_previousDocuments.c_str(), 1);
    }

    // Only what is posted from now on is recorded.
    void Listen(const KX::WideChar* center)
    {
        KX::LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
        m_recorder = KX::RCPtr<NotificationRecorder>(new NotificationRecorder());
        KX::RCPtr<KX::LNotificationDistributor> distributor(
            KX::LNotificationCenterManager::GetInstance()->GetCenter(KX::NotificationNameString(center)));
        for (const KX::WideChar* name : {u"NID_ZIRAZO_LIBRARY_ENTRY_ADDED", u"NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED",
                                         u"NID_ZIRAZO_LIBRARY_ENTRY_REMOVED"})
            m_recorder->RegisterNotification(distributor, name);
    }
    std::vector<std::string> Drain()
    {
        KX::LNotificationCenterManager::GetInstance()->ProcessAllQueues(false);
        return m_recorder->m_names;
    }
    std::string PresetPath(const std::string& name) const { return m_presets + "/" + name + ".varnbrevandel"; }

    std::string m_previousDocuments;
    TempFolder m_folder;
    FakeParamEngine m_engine;
    std::string m_product;
    std::string m_presets;
    KX::RCPtr<NotificationRecorder> m_recorder;
};

} // namespace KXTest
