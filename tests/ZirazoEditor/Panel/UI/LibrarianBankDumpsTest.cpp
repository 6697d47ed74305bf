// A SysEx bank (several patch dumps in one file) imported through a drop: each dump becomes the
// preset of its own place and holds what that dump holds, as if it had been imported alone.
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"
#include "Panel/Engine/Librarian/ZirazoFileBytes.h"
#include "Panel/UI/Librarian/ZirazoFileDrop.h"

#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"
#include "tests/ZirazoEditor/Panel/UI/LibrarianPanelsTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

using LibrarianBankDumpsTest = LibrarianPanelsTest;

// The instrument's values a preset file holds (the library's own fields, its name and dates,
// left out), as their text.
std::map<uint32_t, std::string> PatchValuesOf(const std::string& path)
{
    const std::string text = KXTest::TempFolder::ReadFile(path);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    ZirazoFileBytes::ValueArray values;
    EXPECT_EQ(ZirazoFileBytes::ReadValues(bytes, values), kZirazoLoadOk) << path;
    std::map<uint32_t, std::string> patch;
    for (uint32_t i = 0; i < values.GetCount(); ++i)
        if (values.GetAt(i)->m_id >= kZirazoLibraryInfoIdCount)
            patch[values.GetAt(i)->m_id] = std::to_string(values.GetAt(i)->m_value.GetDouble());
    return patch;
}

TEST_F(LibrarianBankDumpsTest, EachDumpOfABankIsThePresetOfItsPlace)
{
    constexpr int kDumps = 3;
    std::string bank;
    std::vector<WideString> alone;
    for (int n = 1; n <= kDumps; ++n) {
        PatchMainRecord main{};
        PatchSequenceRecord sequence{};
        // Each dump differs from the others in a value and in a flag.
        main.values[0] = 0.25f * float(n);
        main.flags[n] = 1;
        const std::string dump = KXTest::DumpOf(KXTest::EncodedWords(main, sequence));
        bank += dump;
        const std::string name = "alone/Alone " + std::to_string(n) + ".syx";
        m_folder.WriteFile(name, dump);
        alone.push_back(Wide(m_folder / name));
    }
    m_folder.WriteFile("drop/Bank.syx", bank);

    const ZirazoFileDropResult fromBank =
        ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), {Wide(m_folder / "drop/Bank.syx")});
    ASSERT_EQ(fromBank.imported, (std::vector<WideString>{u"Bank 1", u"Bank 2", u"Bank 3"}));
    ASSERT_EQ(ImportZirazoFiles(KXTest::TestEngineApplication::Instance(), alone).imported.size(), size_t(kDumps));
    EXPECT_TRUE(TakeMessages().empty());

    for (int n = 1; n <= kDumps; ++n) {
        SCOPED_TRACE(n);
        const std::map<uint32_t, std::string> own = PatchValuesOf(PresetPath("Alone " + std::to_string(n)));
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(PatchValuesOf(PresetPath("Bank " + std::to_string(n))), own) << "Bank " << n << " is not dump " << n;
        for (int other = 1; other <= kDumps; ++other)
            if (other != n)
                EXPECT_NE(PatchValuesOf(PresetPath("Alone " + std::to_string(other))), own) << "the dumps do not differ";
    }
}

} // namespace
} // namespace KX::Testing
