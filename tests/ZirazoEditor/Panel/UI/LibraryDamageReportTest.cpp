// The report of a preset library document that could not be read whole: what was read, what was
// taken back in from the folder, and which files were left out, named up to ten.
#include "Panel/UI/Librarian/LibraryDamageReport.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

std::vector<WideString> Files(int count)
{
    std::vector<WideString> files;
    for (int n = 1; n <= count; ++n)
        files.push_back(WideString::Format(u"/z/Stray %d.varnbrevandel", n));
    return files;
}

TEST(LibraryDamageReport, TheTextSaysWhatWasReadTakenBackAndLeftOut)
{
    const struct {
        uint32_t takenBack;
        int leftOut;
        std::vector<std::string> parts;
        std::vector<std::string> absent;
    } cases[] = {
        {0, 0, {"30 Zirazos were read from it with their stars and places. The damaged file is kept as /d/x.damaged"},
         {"taken back", "never in the library"}},
        {2, 0, {"and 2 Zirazo files of the Zirazos folder that it no longer named were taken back in at the end of the list, "
                "without their stars. The damaged file"},
         {"never in the library"}},
        {0, 1, {"\n\n1 Zirazo files of the Zirazos folder were never in the library and stay out of it",
                "drop it on the list to bring it in):\n/z/Stray 1.varnbrevandel"},
         {"and 1 more"}},
        {0, 12, {"/z/Stray 10.varnbrevandel\nand 2 more."}, {"Stray 11"}},
    };
    for (const auto& c : cases) {
        const std::string text = KXTest::Narrow(DamagedZirazoLibraryText(30, c.takenBack, Files(c.leftOut), u"/d/x.damaged"));
        for (const std::string& part : c.parts)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

} // namespace
} // namespace KX::Testing
