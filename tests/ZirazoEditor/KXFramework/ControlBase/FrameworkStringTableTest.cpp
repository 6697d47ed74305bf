// The built-in framework string table: nine texts per id, placeholders kept in the English
// order, one shared table answering in English until told otherwise.

#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Text/FrameworkStrings.h"
#include "KXFramework/ControlBase/Text/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX {
namespace {

std::string Narrow(const WideString& text)
{
    // The temporary narrow string lives until the returned std::string has copied its buffer. The
    // copy ends at the first null character.
    return text.ToNarrow().GetConstBuffer();
}

// The printf placeholders of a text, in order.
std::vector<std::u16string> Placeholders(const std::u16string& text)
{
    // Each match is the percent sign and the one unit after it, so "%s of %d" gives "%s" and "%d".
    // The search goes on two units later, which keeps the second sign of "%%" from starting a
    // match, and a lone sign at the end is skipped.
    std::vector<std::u16string> found;
    for (size_t at = text.find(u'%'); at != std::u16string::npos && at + 1 < text.size(); at = text.find(u'%', at + 2))
        found.push_back(text.substr(at, 2));
    return found;
}

class FrameworkStringTableTest : public ::testing::Test {
protected:
    // Must come before table, whose initializer calls it. The factory is new for each test, but
    // the table it returns is shared, so changes to the table carry over.
    ControlFactoryRCPtr factory = LControlFactory::Create(WideString(u"Velmora"));
    RCPtr<LStringTable> table = factory->GetFrameworkStringTable();
};

TEST_F(FrameworkStringTableTest, EveryIdHasNineTextsWithTheEnglishPlaceholders)
{
    ASSERT_EQ(table->GetEntries().size(), 35u);
    for (const FrameworkString& text : FrameworkStrings()) {
        LocalizedStringEntry entry;
        ASSERT_TRUE(table->GetEntry(WideString(text.id), entry));
        EXPECT_TRUE(entry.help.IsEmpty());
        EXPECT_EQ(entry.strings.size(), 9u) << Narrow(WideString(text.id));
        const std::vector<std::u16string> english = Placeholders(text.texts[0]);
        for (int32_t language : kFrameworkLanguages) {
            // at throws if the language is missing, whereas an index operator would add an empty
            // text.
            const WideString& translated = entry.strings.at(language);
            EXPECT_FALSE(translated.IsEmpty());
            EXPECT_EQ(Placeholders(translated.GetConstBuffer()), english)
                << Narrow(WideString(text.id)) << " in " << language;
        }
        if (std::u16string(text.id) == u"EXCEPTION_ID") {
            for (const char16_t* translated : text.texts)
                EXPECT_NE(std::u16string(translated).find(u"Tarsolo"), std::u16string::npos);
        }
    }
}

TEST_F(FrameworkStringTableTest, AnswersInEnglishUntilTheLanguageIsSet)
{
    EXPECT_EQ(factory->GetFrameworkStringTable(), table);
    // A factory of another name returns the same table, so setting its language affects both.
    EXPECT_EQ(LControlFactory::Create(WideString(u"Other"))->GetFrameworkStringTable(), table);
    EXPECT_EQ(table->currentLanguage, 0);
    struct Case {
        int32_t language;
        const char16_t* expected;
    } cases[] = {{0, u"Error"}, {7, u"Fehler"}, {10, u"Error"}, {12, u"Erreur"}, {0x7C04, u"錯誤"}};
    for (const Case& c : cases) {
        table->currentLanguage = c.language;
        WideString text;
        EXPECT_TRUE(table->GetString(WideString(u"STARTUP_ERROR_CAPTION"), text));
        EXPECT_EQ(text, WideString(c.expected)) << c.language;
    }
    // Puts the shared table back to its starting language, which other tests and the check above
    // rely on.
    table->currentLanguage = 0;
    WideString untouched(u"Error");
    // An unknown id returns false and leaves the caller's string alone, so a default put there
    // beforehand survives.
    EXPECT_FALSE(table->GetString(WideString(u"LABEL"), untouched));
    EXPECT_EQ(untouched, WideString(u"Error"));
}

TEST_F(FrameworkStringTableTest, OnlyTheFrenchRedoEndsInAnEllipsisCharacter)
{
    LocalizedStringEntry entry;
    ASSERT_TRUE(table->GetEntry(WideString(u"REDO_IN_PROGRESS"), entry));
    for (const auto& [language, text] : entry.strings) {
        const std::u16string units = text.GetConstBuffer();
        if (language == 12)
            EXPECT_EQ(units.back(), u'\u2026');
        else
            EXPECT_EQ(units.substr(units.size() - 3), u"...") << language;
    }
}

TEST_F(FrameworkStringTableTest, IdsBecomeKnown)
{
    // The fixture has already fetched the table by the time the known ids are read here.
    const Array<WideString>& known = KnownStringIds();
    for (const FrameworkString& text : FrameworkStrings()) {
        bool found = false;
        for (uint32_t index = 0; index < known.GetCount() && !found; ++index)
            found = *known.GetAt(index) == WideString(text.id);
        EXPECT_TRUE(found) << Narrow(WideString(text.id));
    }
}

} // namespace
} // namespace KX
