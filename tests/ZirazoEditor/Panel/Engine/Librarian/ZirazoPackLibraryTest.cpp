/*
 * Starts a pack library over a folder on disk and checks how packs are added, named, saved and
 * installed from the factory archive. Disk state outlives Start, so a second call in one test acts
 * as a program restart, and files that a start should find must be laid down before it. The tests
 * reach m_packs only after Start.
 */
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/PackTestSupport.h"

using namespace KX;
using namespace KXTest;

namespace {

class ZirazoPackLibraryTest : public PackFolderTest {};

} // namespace

TEST_F(ZirazoPackLibraryTest, AddPackRefusesATakenNameInAnyCase)
{
    Start();
    const WideStringArray names = PackNames({"Init Zirazo"});
    EXPECT_EQ(m_packs->AddPack(u"Live", u"Ann", names), 0);
    EXPECT_EQ(m_packs->AddPack(u"LIVE", u"Ann", names), E_INVALIDARG);
    // A list one name short fails with E_FAIL, while a taken name gives E_INVALIDARG. Neither
    // refusal leaves an entry behind, so the count stays 1.
    WideStringArray tooFew(names);
    tooFew.Remove(0, 1);
    EXPECT_EQ(m_packs->AddPack(u"Short", u"Ann", tooFew), E_FAIL);
    EXPECT_EQ(m_packs->GetCount(), 1u);
}

TEST_F(ZirazoPackLibraryTest, UniqueNamesCountFromTheGivenName)
{
    Start();
    const WideStringArray names = PackNames({"Init Zirazo"});
    EXPECT_EQ(m_packs->AddPackWithUniqueName(u"Live", u"Ann", names), 0);
    EXPECT_EQ(m_packs->AddPackWithUniqueName(u"live", u"Ann", names), 1);
    // The result is the number appended, 0 meaning the name was free. "Live 1" is already taken by
    // "live 1" because case is ignored, so this call moves on to 2 and keeps its own spelling.
    EXPECT_EQ(m_packs->AddPackWithUniqueName(u"Live", u"Ann", names), 2);
    EXPECT_EQ(Narrow(m_packs->GetAt(1)->GetName()), "live 1");
    EXPECT_EQ(Narrow(m_packs->GetAt(2)->GetName()), "Live 2");
}

TEST_F(ZirazoPackLibraryTest, PacksSurviveARestart)
{
    Start();
    ASSERT_EQ(m_packs->AddPack(u"Live", u"Ann", PackNames({"2 AM", "Popcan"})), 0);
    Start();
    ASSERT_EQ(m_packs->GetCount(), 1u);
    EXPECT_TRUE(PackOf(u"Live")->IsEqual(*LPackDescriptor::Create(u"Ann", PackNames({"2 AM", "Popcan"}))));
}

TEST_F(ZirazoPackLibraryTest, FactoryPackInstallsOnTheFirstStartOnly)
{
    Start(false);
    ASSERT_EQ(m_packs->GetCount(), 1u);
    const ConstRCPtr<LPackDescriptor> pack = m_packs->GetAt(0)->GetDescriptor();
    std::set<std::string> distinct;
    std::set<std::string> sounds;
    for (uint32_t k = 0; k < kPackZirazoCount; ++k) {
        const std::string name = Narrow(*pack->GetZirazoNames().GetAt(k));
        // Slots 0 to 239 must hold real presets and the remaining slots the filler name, which
        // gives the 241 distinct names expected below.
        EXPECT_EQ(k >= 240, name == "Init Zirazo") << k;
        EXPECT_GE(m_zirazos->FindEntryByName(Wide(name)), 0) << name;
        distinct.insert(name);
        if (k < 240) {
            ValueArray values = ReadPreset(PresetPath(name));
            EXPECT_EQ(values.GetCount(), 802u) << name;
            EXPECT_EQ(TextOf(values, KX::kZirazoNameId), name);
            EXPECT_EQ(TextOf(values, KX::kZirazoAuthorId), "Varn Sound Team");
            std::string sound;
            // The comma keeps neighbouring values apart, so 1,23 and 12,3 give different strings.
            // Starting at 6 leaves out the name, which would make every string unique.
            for (uint32_t id = 6; id < values.GetCount(); ++id)
                sound += std::to_string(ValueOf(values, id).GetInt16()) + ",";
            sounds.insert(sound);
        }
    }
    EXPECT_EQ(distinct.size(), 241u);
    EXPECT_EQ(sounds.size(), 240u);
    for (const WideChar* factory : kFactoryZirazoNames)
        EXPECT_TRUE(factory == std::u16string(u"Init Zirazo") || distinct.count(Narrow(factory)) == 0) << Narrow(factory);
    EXPECT_EQ(Narrow(m_packs->GetAt(0)->GetName()), "Factory Library");
    EXPECT_EQ(Narrow(pack->GetAuthor()), "Varn Sound Team");
    // Only the 240 presets are added; the filler name does not count as a new one.
    EXPECT_EQ(m_zirazos->GetCount(), kFactoryZirazoCount + 240);
    EXPECT_TRUE(std::filesystem::exists(m_product + "/FactoryLibrary.zip"));
    EXPECT_FALSE(std::filesystem::exists(ExtractionFolder()));

    RCPtr<LPackDescriptor> out;
    // A user's removal must last: the next start may not install the pack again.
    ASSERT_EQ(m_packs->RemoveEntry(m_packs->GetAt(0)->GetName(), out), 0);
    Start(false);
    EXPECT_EQ(m_packs->GetCount(), 0u);
}

TEST_F(ZirazoPackLibraryTest, FirstStartReadsAnArchiveAlreadyInTheDocumentsFolder)
{
    const WideStringArray names = PackNames({"Init Zirazo"});
    std::filesystem::create_directories(m_product);
    // The pack is called "Mine" after the manifest inside, which shows that the existing archive
    // was read and not replaced.
    WriteZip(m_product + "/FactoryLibrary.zip",
             {{"Init Zirazo.varnbrevandel", "x"}, {"libraryInfo.brevandelLibrary", ManifestBlob("Mine", names)}});
    Start(false);
    ASSERT_EQ(m_packs->GetCount(), 1u);
    EXPECT_EQ(Narrow(m_packs->GetAt(0)->GetName()), "Mine");
}

// A first start that cannot install the factory pack says so, once; one that installs it has
// nothing to say.
TEST_F(ZirazoPackLibraryTest, AFactoryPackTheFirstStartCannotInstallIsKnownMissing)
{
    std::filesystem::create_directories(m_product + "/FactoryLibrary.zip"); // no archive can be written or read there
    Start(false);
    EXPECT_EQ(m_packs->GetCount(), 0u);
    EXPECT_TRUE(m_packs->IsFactoryPackMissing());
    m_packs->ForgetFactoryPackMissing();
    EXPECT_FALSE(m_packs->IsFactoryPackMissing());
    // Both the blocking directory and the saved library go, so the next start is a first start
    // again.
    std::filesystem::remove(m_product + "/FactoryLibrary.zip");
    std::filesystem::remove(m_product + "/PacksLibrary.xml");
    Start(false);
    EXPECT_EQ(m_packs->GetCount(), 1u);
    EXPECT_FALSE(m_packs->IsFactoryPackMissing());
}
