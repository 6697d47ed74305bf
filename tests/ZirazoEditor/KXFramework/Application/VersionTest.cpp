/*
 * Checks that a program's version values are read in a suitable language and that bad version data
 * is refused on construction. A translation is chosen by language, and its language and code page
 * then form the path under which a value is looked up. The failure test hands the constructor
 * module descriptions of its own in place of the program's.
 */
#include "KXFramework/Application/Version.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <gtest/gtest.h>

namespace {

constexpr KX::VersionTranslation kGermanEnglish[] = {{0x0407, 0x04B0}, {0x0409, 0x04B0}};
constexpr KX::VersionTranslation kGermanDutch[] = {{0x0407, 0x04B0}, {0x0413, 0x04B0}};

std::string ConstructionError(const KX::VersionModule& module)
{
    try {
        KX::Version version(&module);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(Version, ReadsTheProgramsValues)
{
    KX::Version version;
    EXPECT_EQ(KX::ToUtf8(version.GetProductName()), "Velmora");
    EXPECT_EQ(KX::ToUtf8(version.GetStringFileInfo("CompanyName")), "Varn");
    EXPECT_FALSE(version.GetStringFileInfo("ProductVersion").IsEmpty());
    EXPECT_TRUE(version.GetStringFileInfo("NoSuchValue").IsEmpty());
}

TEST(Version, ChoosesTheTranslationByPrimaryLanguage)
{
    using KX::Version;
    // The low ten bits of a language id hold the primary language: 0x0809 and 0x0409 both give 9,
    // English, and 0x0C07 gives 7, German. The third argument is the user's language, the fourth
    // the system's.
    EXPECT_EQ(Version::ChooseTranslation(kGermanEnglish, 2, 0x0809, 0x0809).language, 0x0409);  // any English
    EXPECT_EQ(Version::ChooseTranslation(kGermanEnglish, 2, 0x040C, 0x040C).language, 0x0409);  // French: English
    EXPECT_EQ(Version::ChooseTranslation(kGermanEnglish, 2, 0x0C07, 0x0409).language, 0x0407);  // user first
    EXPECT_EQ(Version::ChooseTranslation(kGermanEnglish, 2, 0x040C, 0x0407).language, 0x0407);  // then system
    EXPECT_EQ(Version::ChooseTranslation(kGermanDutch, 2, 0x040C, 0x040C).language, 0x0407);    // first entry
    EXPECT_EQ(KX::LanguageIdFromLocaleName("de_AT.UTF-8"), 0x0407);
    EXPECT_EQ(KX::LanguageIdFromLocaleName("C.UTF-8"), 0x0409);
}

TEST(Version, QueryPathSpellsLanguageAndCodePageInLowerHex)
{
    EXPECT_EQ(KX::Version::QueryPath({0x0409, 0x04B0}, "ProductName"), "\\StringFileInfo\\040904b0\\ProductName");
}

TEST(Version, FailuresThrowTheirStartupCodes)
{
    KX::VersionModule module{"velmora", 64, true, kGermanEnglish, 2, nullptr, 0};
    struct Case { KX::VersionModule module; int code; };
    // Each row differs from the working module above in one respect, the last by having no
    // translations, so each code can be tied to its cause.
    const Case cases[] = {
        {{nullptr, 64, true, kGermanEnglish, 2, nullptr, 0}, 903},
        {{"velmora", 0, true, kGermanEnglish, 2, nullptr, 0}, 902},
        {{"velmora", 64, false, kGermanEnglish, 2, nullptr, 0}, 901},
        {{"velmora", 64, true, nullptr, 0, nullptr, 0}, 900},
    };
    for (const Case& c : cases) {
        const std::string text = ConstructionError(c.module);
        EXPECT_EQ(text.rfind("Runtime Error : ", 0), 0u) << text;
        EXPECT_NE(text.find("(Error code = " + std::to_string(c.code) + ")"), std::string::npos) << text;
        EXPECT_NE(text.find(" : KX::Version::Version : ZirazoEditor/KXFramework/Application/Version : Line "),
                  std::string::npos) << text;
    }
    // The working module constructs, and a value it has no string for comes back empty instead of
    // throwing.
    EXPECT_TRUE(KX::Version(&module).GetProductName().IsEmpty());
}
