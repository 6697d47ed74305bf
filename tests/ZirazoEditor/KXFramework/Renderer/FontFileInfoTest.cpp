/*
 * Checks how a scan of a fonts folder turns font files into a list of families, and how a font is
 * then led to its file. The tests write small fonts into a temporary folder, scan it, and follow
 * the path from font to file id to file path. A file id is the family's place in the list times 4
 * plus a style slot, so ids depend on the order in which files are scanned. The folder and the
 * family list are static state shared by all tests, so each test that changes them puts them back.
 */
#include "KXFramework/Renderer/FontRenderer/FontFileInfo.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/ZirazoEditor/KXFramework/Renderer/FontFileBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using KX::FromUtf8;
using KX::LFont;
using KX::LFontFileInfo;
using KX::ToUtf8;
using namespace KXTest;

namespace {

// The application object, answering the system's default face.
class DefaultFaceApp : public KX::LFrameworkApp {
public:
    // Keeps the pointer and not a copy, so the text must outlive the object; the tests pass string
    // literals.
    explicit DefaultFaceApp(const char* face) : m_face(face) {}
    KX::HRESULT GetDefaultFont(KX::WideString& family, float& size, int32_t& style) const override
    {
        family = FromUtf8(m_face);
        size = 9.0f;
        style = 0;
        return KX::S_OK;
    }

private:
    const char* m_face;
};

// A fonts folder of the test's own, scanned when the test asks.
class FontFolder : public ::testing::Test {
protected:
    // Sets the folder without scanning, because each test has to write its files first.
    void SetUp() override { LFontFileInfo::SetFontsFolder(FromUtf8(m_temp.Path().string())); }
    void TearDown() override
    {
        // Both settings outlive the fixture object. Without this the next test would start with a
        // folder that is deleted along with m_temp, and with families from it.
        LFontFileInfo::SetFontsFolder(KX::WideString());
        LFontFileInfo::ClearFamilies();
    }
    void Write(const std::string& name, const std::string& bytes) { m_temp.WriteFile(name, bytes); }
    std::string PathOf(const std::string& name) const { return m_temp / name; }
    // ASSERT_EQ needs a function that returns void. A failed scan leaves this helper and marks the
    // test as failed.
    void Scan() { ASSERT_EQ(LFontFileInfo::ScanFontFiles(), KX::S_OK); }
    // Goes the whole way from face and style to font, file id and path. The size is fixed because
    // these tests vary the file by face and style.
    static std::string PathOfFont(const char* face, int32_t style)
    {
        return ToUtf8(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(LFont::GetFont(FromUtf8(face), 10.0f, style))));
    }
    // GetAt gives a pointer to the list's element, which is itself a smart pointer, hence the
    // dereference before the arrow.
    static std::string Family(uint32_t index) { return ToUtf8((*LFontFileInfo::GetFamilies().GetAt(index))->GetFamilyName()); }

    KXTest::TempFolder m_temp;
};

// Returns the message of the exception the action throws, or the empty string when it throws none,
// so a missing exception shows up as a failed comparison.
std::string FontErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KX::ExceptionBase& error) {
        return error.What();
    }
    return "";
}

} // namespace

// One file yields three families that share its path. Gamma has a bold font, so its path is looked
// up in the bold slot; it comes third both in the file and in the list, hence index 2.
TEST_F(FontFolder, ACollectionOfThreeFontsRegistersEachWithItsPath)
{
    Write("Trio.ttc", BuildCollection({FamilyAndStyle("Alpha", "Regular"), FamilyAndStyle("Beta", "Regular"), FamilyAndStyle("Gamma", "Bold")}));
    Scan();
    ASSERT_EQ(LFontFileInfo::GetFamilies().GetCount(), 3u);
    EXPECT_EQ(Family(0), "Alpha");
    EXPECT_EQ(Family(2), "Gamma");
    EXPECT_EQ(ToUtf8((*LFontFileInfo::GetFamilies().GetAt(1))->GetPath(LFontFileInfo::kRegular)), PathOf("Trio.ttc"));
    EXPECT_EQ(ToUtf8((*LFontFileInfo::GetFamilies().GetAt(2))->GetPath(LFontFileInfo::kBold)), PathOf("Trio.ttc"));
    EXPECT_EQ((*LFontFileInfo::GetFamilies().GetAt(2))->GetIndex(), 2);
}

// Id 0 is the regular slot of family 0, 0 * 4 + 0, although the folder holds just a bold file. The
// regular slot then carries the bold file's path.
TEST_F(FontFolder, ABoldOnlyFamilyServesItsRegularFontAndFillsTheRegularPath)
{
    Write("Solid-Bold.ttf", BuildFont(FamilyAndStyle("Solid", "Bold")));
    Scan();
    const auto font = LFont::GetFont(FromUtf8("Solid"), 10.0f, 0);
    const int32_t id = LFontFileInfo::GetFileID(font);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(ToUtf8(LFontFileInfo::GetFilePath(id)), PathOf("Solid-Bold.ttf"));
    EXPECT_EQ(ToUtf8((*LFontFileInfo::GetFamilies().GetAt(0))->GetPath(LFontFileInfo::kRegular)), PathOf("Solid-Bold.ttf"));
}

TEST_F(FontFolder, StylePicksTheFaceAndTheFallbackOrder)
{
    // Sorts before the Face files, so Other becomes family 0 and Face family 1. The id expected
    // below rests on that.
    Write("Aa.ttf", BuildFont(FamilyAndStyle("Other", "Regular")));
    Write("Face.ttf", BuildFont(FamilyAndStyle("Face", "Regular")));
    Write("Face-Italic.ttf", BuildFont(FamilyAndStyle("Face", "Italic")));
    Write("Face-BoldItalic.ttf", BuildFont(FamilyAndStyle("Face", "Bold Italic")));
    Scan();
    // Bold and underlined: the bold face, which falls back to bold italic first.
    EXPECT_EQ(LFontFileInfo::GetFileID(LFont::GetFont(FromUtf8("Face"), 10.0f, 5)), 1 * 4 + 1);
    EXPECT_EQ(PathOfFont("Face", 5), PathOf("Face-BoldItalic.ttf"));
    EXPECT_EQ(PathOfFont("Face", LFont::kItalic), PathOf("Face-Italic.ttf"));
    EXPECT_EQ(PathOfFont("Face", 0), PathOf("Face.ttf"));
    // A regular-only family serves its bold font with the regular file.
    EXPECT_EQ(PathOfFont("Other", LFont::kBold | LFont::kItalic), PathOf("Aa.ttf"));
}

// By name alone A.ttc would come before Z.ttf and the later Z.ttf would win. A.ttc wins because
// the collections are read in a second pass. The broken file adds no family and does not fail the
// scan.
TEST_F(FontFolder, TrueTypeFilesComeBeforeCollectionsAndLaterFilesReplaceEarlierOnes)
{
    Write("A.ttc", BuildCollection({FamilyAndStyle("Shared", "Regular")}));
    Write("Z.ttf", BuildFont(FamilyAndStyle("Shared", "Medium")));
    Write("Broken.ttf", "not a font at all");
    Scan();
    ASSERT_EQ(LFontFileInfo::GetFamilies().GetCount(), 1u);
    EXPECT_EQ(ToUtf8((*LFontFileInfo::GetFamilies().GetAt(0))->GetPath(LFontFileInfo::kRegular)), PathOf("A.ttc"));
}

TEST_F(FontFolder, OtherLanguagesWithoutMacintoshRecordsRegisterNothing)
{
    Write("Fremd.ttf", BuildFont({WindowsName(1, "Fremd", 1031), WindowsName(2, "Standard", 1031)}));
    Write("Mac.ttf", BuildFont({MacName(1, "Mac"), MacName(2, "Regular")}));
    Scan();
    ASSERT_EQ(LFontFileInfo::GetFamilies().GetCount(), 1u);
    EXPECT_EQ(Family(0), "Mac");
}

TEST_F(FontFolder, AFaceMissingFromTheListGetsTheDefaultFace)
{
    Write("Nunito.ttf", BuildFont(FamilyAndStyle("Nunito", "Regular")));
    Write("Fallback.ttf", BuildFont(FamilyAndStyle("Fallback", "Regular")));
    Scan();
    // Held until the end of the test because the lookups below ask it for the default face.
    const KX::RCPtr<DefaultFaceApp> app(new DefaultFaceApp("Fallback"));
    EXPECT_EQ(PathOfFont("Missing Face", 0), PathOf("Fallback.ttf"));
    // Family names in the files count case.
    EXPECT_EQ(PathOfFont("nunito", 0), PathOf("Fallback.ttf"));
    // (The registry already gives "Nunito" at that size as the font made as "nunito".)
    const auto exact = LFont::GetFont(FromUtf8("Nunito"), 12.5f, 0);
    EXPECT_EQ(ToUtf8(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(exact))), PathOf("Nunito.ttf"));
}

TEST_F(FontFolder, NeitherTheFaceNorTheDefaultThrows)
{
    Write("Only.ttf", BuildFont(FamilyAndStyle("Only", "Regular")));
    Scan();
    const KX::RCPtr<DefaultFaceApp> app(new DefaultFaceApp("Not There"));
    // The whole message is compared, including the place in the source it names, so moving the
    // throw changes the expected text.
    EXPECT_EQ(FontErrorText([] { LFontFileInfo::GetFileID(LFont::GetFont(FromUtf8("Absent"), 10.0f, 0)); }),
        "Runtime Error : KX::LFontFileInfo::GetFileID : ZirazoEditor/KXFramework/Renderer/FontRenderer/FontFileInfo : Line 469");
}

TEST_F(FontFolder, IdsThatNameNoFamilyGiveTheEmptyPath)
{
    Write("Only.ttf", BuildFont(FamilyAndStyle("Only", "Regular")));
    Scan();
    // With one family the ids 0 to 3 are in range. 4 would be the regular slot of a second family,
    // and negative ids must not be turned into an index.
    for (int32_t id : {-1, 4, 400, INT32_MIN})
        EXPECT_TRUE(LFontFileInfo::GetFilePath(id).IsEmpty()) << id;
    EXPECT_EQ(ToUtf8(LFontFileInfo::GetFilePath(0)), PathOf("Only.ttf"));
    // Id 1 is in range, as the bold slot of family 0, but no bold file was found and no bold font
    // has been asked for, so it has no path.
    EXPECT_TRUE(LFontFileInfo::GetFilePath(1).IsEmpty());
}

// The same font object is looked up across two scans. A-First.ttf sorts before One.ttf and moves
// One from place 0 to place 1, so its id goes from 0 to 1 * 4 + 0 = 4. A family remembered from
// the first scan would still give 0.
TEST_F(FontFolder, ANewScanForgetsTheFamiliesOfFonts)
{
    Write("One.ttf", BuildFont(FamilyAndStyle("One", "Regular")));
    Scan();
    const auto font = LFont::GetFont(FromUtf8("One"), 10.0f, 0);
    EXPECT_EQ(LFontFileInfo::GetFileID(font), 0);
    Write("A-First.ttf", BuildFont(FamilyAndStyle("First", "Regular")));
    Scan();
    EXPECT_EQ(LFontFileInfo::GetFileID(font), 4);
}

TEST(FontFiles, AMissingFontsFolderFailsTheScan)
{
    LFontFileInfo::SetFontsFolder(FromUtf8("/nonexistent/velmora-fonts"));
    EXPECT_EQ(LFontFileInfo::ScanFontFiles(), KX::E_FAIL);
    EXPECT_EQ(LFontFileInfo::GetFamilies().GetCount(), 0u);
    // This test has no fixture to restore the folder, and the setting would otherwise reach the
    // tests that follow.
    LFontFileInfo::SetFontsFolder(KX::WideString());
}

// Needs DejaVu Sans installed on the machine. The regular path is matched loosely, the bold one by
// its full file name, which shows that style 1 leads to a different file.
TEST(FontFiles, TheSystemFontsHoldTheDefaultFace)
{
    ASSERT_EQ(LFontFileInfo::ScanFontFiles(), KX::S_OK);
    const std::string regular = ToUtf8(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(LFont::GetFont(FromUtf8("DejaVu Sans"), 10.0f, 0))));
    const std::string bold = ToUtf8(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(LFont::GetFont(FromUtf8("DejaVu Sans"), 10.0f, 1))));
    EXPECT_NE(regular.find("DejaVuSans"), std::string::npos) << regular;
    EXPECT_NE(bold.find("DejaVuSans-Bold.ttf"), std::string::npos) << bold;
    LFontFileInfo::ClearFamilies();
}
