// The style's font families are Debian's: each resolves through fontconfig to a file of that
// family.
#include "ArtPainter.h"
#include "StyleTable.h"

#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Holds what fontconfig picked: the path of the font file and the family names it lists for that
// font. When nothing matches, both stay empty, and the existence check in the test then fails.
struct MatchedFont {
    std::string file;
    std::vector<std::string> families;
};

// Runs fontconfig's usual sequence: parse the name, apply the configuration's and then the default
// substitutions, and ask for the best match. The best match may belong to another family when the
// wanted one is not installed, so the caller has to compare the names.
MatchedFont Match(const std::string& family)
{
    MatchedFont out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* text = nullptr;
        // The string belongs to the match pattern, so it is copied before FcPatternDestroy frees
        // it.
        if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
            out.file = reinterpret_cast<const char*>(text);
        // A font can list several family names; the loop ends at the first index that has none.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &text) == FcResultMatch; ++i)
            out.families.emplace_back(reinterpret_cast<const char*>(text));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}

TEST(StyleFonts, EachFamilyResolvesToAFileOfThatFamily)
{
    const ArtGen::StyleTable style = ArtGen::StyleTable::Read(KXTest::BuildPaths::styleTable);
    ASSERT_EQ(style.Fonts().size(), 3u);
    EXPECT_EQ(style.Fonts()[0].text, "DejaVu Sans") << "the skin font";
    for (const ArtGen::NamedText& font : style.Fonts()) {
        const MatchedFont matched = Match(font.text);
        EXPECT_TRUE(std::filesystem::exists(matched.file)) << font.text << " -> " << matched.file;
        // The file's existence alone proves little, since a fallback font exists too. The wanted
        // name must be among the matched families.
        EXPECT_NE(std::find(matched.families.begin(), matched.families.end(), font.text), matched.families.end())
            << font.text << " resolved to " << matched.file;
    }
}

struct StyleFault {
    const char* row;
    const char* message;
};

const StyleFault kFaults[] = {
    {"COLOR | Panel | #1B1D21", "Style.table:1: colour \"#1B1D21\" is not #RRGGBBAA"},
    {"COLOR | A | #000000FF\nCOLOR | A | #000000FF", "Style.table:2: A is defined twice"},
    {"SIZE | Knob | 48", "Style.table:1: size \"48\" is not \"W x H\""},
    {"KNOB | knob.png | accent=Nope size=8x8 frames=4 columns=2", "Style.table:1: the accent Nope is not defined"},
    {"KNOB | knob.png | size=8x8 frames=4 columns=2", "Style.table:1: knob.png needs accent="},
    {"ACCENT | A | #000000FF\nKNOB | knob.png | accent=A size=8x8 frames=four columns=2", "Style.table:2: frames=four is not a whole number"},
    {"ACCENT | A | #000000FF\nKNOB | knob.png | accent=A size=8x8 frames=1 columns=1", "Style.table:2: a knob needs frames >= 2"},
    {"PANEL | panel.jpg | size=8x8", "Style.table:1: expected \"KIND | file.png | key=value ...\""},
    {"PANEL | p.png | size=8x8\nPANEL | p.png | size=8x8", "Style.table:2: p.png is defined twice"},
    {"CURSOR | c.png | id=X size=8x8 hotX=9 hotY=0 mark=move", "Style.table:1: the hot spot lies outside the cursor"},
    {"BANNER | b.png | size=8x8", "Style.table:1: unknown row kind \"BANNER\""},
};

TEST(StyleTable, FaultsNameTheTableLine)
{
    const KXTest::TempFolder folder;
    const std::string table = folder / "Style.table";
    for (const StyleFault& fault : kFaults) {
        // The temporary stream closes at the end of this statement, so the row is on disk before
        // Read opens the table. Opening it also discards the previous case's text.
        std::ofstream(table) << fault.row << "\n";
        std::string message;
        try {
            const ArtGen::StyleTable style = ArtGen::StyleTable::Read(table);
            for (const ArtGen::ImageRow& row : style.Images())
                ArtGen::PaintImage(style, row);
        } catch (const std::exception& error) {
            message = error.what();
        }
        // If nothing throws, the message stays empty and this check fails.
        EXPECT_NE(message.find(fault.message), std::string::npos) << fault.row << "\n gave: " << message;
    }
}

} // namespace
