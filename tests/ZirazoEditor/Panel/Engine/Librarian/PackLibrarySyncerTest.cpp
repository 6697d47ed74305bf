#include "Panel/Engine/Librarian/PackLibrarySyncer.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"

#include <algorithm>

using namespace KX;
using namespace KXTest;

namespace {

class PackLibrarySyncerTest : public PackFolderTest {
protected:
    void StartSyncing()
    {
        Start();
        AddZirazos("Tone ", 4);
        ASSERT_GE(m_packs->AddPack(u"Live", u"Ann", PackNames({"Tone 1", "Tone 2", "tone 1", "2 AM"})), 0);
        ASSERT_GE(m_packs->AddPack(u"Other", u"Bob", PackNames({"Popcan"})), 0);
        m_syncer = LPackLibrarySyncer::GetInstance();
        Listen(kPackLibraryCenterName);
    }
    ~PackLibrarySyncerTest() override { m_syncer = nullptr; }

    // The syncer's pack changes are posted while the preset library's are delivered.
    std::vector<std::string> DrainTwice()
    {
        Drain();
        return Drain();
    }

    size_t Count(const std::vector<std::string>& names, const std::string& name)
    {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    std::string Slot(const char16_t* pack, uint32_t k) { return Narrow(*PackOf(pack)->GetZirazoNames().GetAt(k)); }

    RCPtr<LPackLibrarySyncer> m_syncer;
};

} // namespace

TEST_F(PackLibrarySyncerTest, OneProcessWideInstanceWhileHeld)
{
    RCPtr<LPackLibrarySyncer> first = LPackLibrarySyncer::GetInstance();
    EXPECT_EQ(LPackLibrarySyncer::GetInstance().Get(), first.Get());
    first = nullptr;
    // Once released a new one is made; it still works.
    EXPECT_TRUE(LPackLibrarySyncer::GetInstance());
}

TEST_F(PackLibrarySyncerTest, RenameChangesExactlyMatchingSlots)
{
    StartSyncing();
    ASSERT_GE(m_zirazos->RenameEntry(u"Tone 1", u"Warm Tone"), 0);
    const std::vector<std::string> posted = DrainTwice();
    EXPECT_EQ(Count(posted, "NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED"), 1u);
    EXPECT_EQ(Slot(u"Live", 0), "Warm Tone");
    EXPECT_EQ(Slot(u"Live", 4), "Warm Tone");
    EXPECT_EQ(Slot(u"Live", 2), "tone 1");
    EXPECT_EQ(Slot(u"Live", 1), "Tone 2");
    EXPECT_EQ(Slot(u"Other", 0), "Popcan");
}

TEST_F(PackLibrarySyncerTest, RemovalsBeforeADrainValidateOnceWithTheLibraryAtTheDrain)
{
    StartSyncing();
    RCPtr<LZirazoDescriptor> removed;
    ASSERT_GE(m_zirazos->RenameEntry(u"Tone 1", u"Warm Tone"), 0);
    DrainTwice();
    m_recorder->m_names.clear();
    for (const char16_t* name : {u"Tone 2", u"Tone 3", u"2 AM"})
        ASSERT_GE(m_zirazos->RemoveEntry(name, removed), 0);
    const std::vector<std::string> posted = DrainTwice();
    // "Other" still matches its presets, so only "Live" is rewritten, once.
    EXPECT_EQ(posted, std::vector<std::string>{"NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED"});
    EXPECT_EQ(Slot(u"Live", 0), "Warm Tone");
    EXPECT_EQ(Slot(u"Live", 1), "Init Zirazo");
    EXPECT_EQ(Slot(u"Live", 2), "Init Zirazo"); // "tone 1" matches no preset any more
    EXPECT_EQ(Slot(u"Live", 3), "Init Zirazo");
}

TEST_F(PackLibrarySyncerTest, ADescriptorChangeChangesNoPack)
{
    StartSyncing();
    const int32_t index = m_zirazos->FindEntryByName(u"Tone 2");
    const auto old = m_zirazos->GetAt(static_cast<uint32_t>(index))->GetDescriptor();
    ZirazoTags tags;
    tags.Add(3);
    ASSERT_GE(m_zirazos->ModifyEntry(u"Tone 2", LZirazoDescriptor::Create(old->GetFilePath(), u"Zed", u"", tags, true)), 0);
    EXPECT_TRUE(DrainTwice().empty());
}

TEST_F(PackLibrarySyncerTest, ValidateNeverNeedsTheFirstSlot)
{
    StartSyncing();
    // With no preset library there is nothing to validate against.
    LibrarianLibraries::SetZirazoLibrary(RCPtr<LZirazoLibrary>());
    EXPECT_EQ(m_syncer->ValidatePackZirazoNames(), S_OK);
    EXPECT_EQ(Slot(u"Live", 0), "Tone 1");
}
