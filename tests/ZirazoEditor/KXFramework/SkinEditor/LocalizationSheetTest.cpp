// The localisation spreadsheet without windows: the byte-exact sheet of a small application, the
// way back through UTF-16 with either line end, the import's cases row by row, the row parser and
// the locale headers.

#include "../ControlBase/DescriptorTestSupport.h"

#include "KXFramework/SkinEditor/LocalizationSheet.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace KX {
namespace {
using namespace Testing;

// An application is put together in memory, written as a sheet, turned into the UTF-16LE bytes of
// a spreadsheet program and read back by ImportLocalizationSheet, which writes into the tables
// that CollectStringTables gathered from that application. Entry() builds the texts, while Dump()
// and Contents() flatten them into strings so that the states before and after an import can be
// compared directly. LocalizationImportTest puts one small sheet per case to a single entry, and
// the last tests call the row, header and cell functions alone. Files are read here in binary
// mode, as the line ends count in a byte-exact comparison.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A spreadsheet program's save: the sheet's text as UTF-16LE with its byte-order mark.
std::vector<uint8_t> Utf16(const std::u16string& text, bool withMark = true)
{
    std::vector<uint8_t> bytes;
    if (withMark)
        bytes = {0xFF, 0xFE};
    for (const char16_t unit : text) {
        // The low byte goes first: U+00ED becomes ED 00. A surrogate pair passes through as its
        // two units, so it needs no case of its own.
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

std::u16string Wide(const std::string& utf8)
{
    const WideString wide = FromUtf8(utf8);
    // The length is given explicitly, so the copy doesn't depend on finding a terminator.
    return std::u16string(wide.GetConstBuffer(), wide.GetLength());
}

std::u16string WithCrLf(const std::u16string& text)
{
    std::u16string out;
    for (const char16_t unit : text) {
        // Line feeds inside a text are written as a backslash and an n in the sheet, so the ones
        // met here end rows and no text is altered.
        if (unit == u'\n')
            out += u'\r';
        out += unit;
    }
    return out;
}

LocalizedStringEntry Entry(const std::string& help, std::initializer_list<std::pair<int32_t, std::string>> texts)
{
    LocalizedStringEntry entry;
    entry.help = FromUtf8(help);
    // Texts are assigned by locale number, so a locale given twice keeps the later text.
    for (const auto& [locale, text] : texts)
        entry.strings[locale] = FromUtf8(text);
    return entry;
}

// "help|9=text;10=text", the way the cases state an entry.
std::string Dump(const LocalizedStringEntry& entry)
{
    // Every text is closed by a semicolon, the last one too, and they come in the order of the
    // locale numbers: an entry given 9 and then 7 reads "old help|7=Haupt;9=Main;".
    std::string text = ToUtf8(entry.help) + "|";
    for (const auto& [locale, value] : entry.strings)
        text += std::to_string(locale) + "=" + ToUtf8(value) + ";";
    return text;
}

// Every entry of every table, empty texts left out (an empty text reads back as none).
std::map<std::string, std::string> Contents(LApplicationDescriptor& application)
{
    StringTableMap tables;
    application.CollectStringTables(tables, false);
    std::map<std::string, std::string> contents;
    for (const auto& [identifier, table] : tables)
        for (const auto& [id, entry] : table->GetEntries()) {
            // Works on a copy, since dropping the empty texts from the table's own entry would
            // change the application under test.
            LocalizedStringEntry kept = entry;
            std::erase_if(kept.strings, [](const auto& text) { return text.second.IsEmpty(); });
            // The key joins table and id, as in "-App-:Main:-Root-/TITLE", so equal ids in two
            // tables stay apart.
            contents[ToUtf8(identifier->GetText()) + "/" + ToUtf8(id)] = Dump(kept);
        }
    return contents;
}

class LocalizationSheetTest : public ::testing::Test {
protected:
    // English and Spanish texts, a hint holding a quote, a backslash and a line feed, an entry
    // without Spanish and one without English, the skin's own table beside a top-level panel's,
    // the editors' skin (no rows) and ids whose order is by code unit.
    RCPtr<LApplicationDescriptor> Fixture()
    {
        StringTableEntries own;
        own[WideString(u"TITLE")] = Entry("", {{9, "Main"}, {10, "Principal"}});
        StringTableEntries panelEntries;
        // The English text has a backslash followed by the letter n and, at its end, a real line
        // feed. The sheet must write them differently, or they would read back as the same thing.
        panelEntries[WideString(u"B_HINT")] =
            Entry("Say \"hi\" \\ C:\\new\nline2", {{9, "C:\\new\n"}, {10, "S\xC3\xAD"}});
        panelEntries[WideString(u"NO_EN")] = Entry("", {{10, "Solo"}});
        panelEntries[WideString(u"Z_LAST")] = Entry("", {{9, "Zed"}});
        // Locale 0x7C04 occurs in this entry alone, so it adds a column that is empty in every
        // other row. The id sorts after Z_LAST because a lower-case letter has the higher code
        // unit.
        panelEntries[WideString(u"a_lower")] =
            Entry("Tab\there", {{9, "lower"}, {10, "min\xC3\xBAscula"}, {0x7C04, "\xE5\xB0\x8F"}});
        RCPtr<LControlDescriptor> panel = Descriptor(u"Test.Panel", u"panel", u"Test.Owner", u"Plain");
        panel->SetStringTable(LStringTable::Create(panelEntries));
        StringTableEntries editorEntries;
        editorEntries[WideString(u"EDITOR_ONLY")] = Entry("", {{9, "never exported"}});
        RCPtrArray<LAppSkin> skins;
        skins.Add(AppSkin(u"Main", {panel}, {}, LStringTable::Create(own)));
        skins.Add(AppSkin(u"Framework.Skinning", {}, {}, LStringTable::Create(editorEntries)));
        RCPtr<LApplicationDescriptor> application = LApplicationDescriptor::Create(WideString(u"Fixture"), skins);
        app->GetControlFactory()->SetApplicationDescriptor(application);
        return application;
    }
    static std::string Sheet(LApplicationDescriptor& application)
    {
        std::string sheet;
        // The lines are joined with nothing between them, so each has to bring its own line end.
        EXPECT_EQ(WriteLocalizationSheet(application, [&](const std::string& line) {
            sheet += line;
            return true;
        }),
            S_OK);
        return sheet;
    }
    RCPtr<TestApp> app{new TestApp()};
};

TEST_F(LocalizationSheetTest, TheFixturesSheetIsByteExact)
{
    const RCPtr<LApplicationDescriptor> application = Fixture();
    const std::string golden = ReadBytes(std::string(KXTest::BuildPaths::testDataFolder) + "/localization/Fixture.ts8");
    // ReadBytes gives an empty string for a file it can't open, so this tells a missing golden
    // file from a wrong sheet.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Sheet(*application), golden);

    // The same through a file, over a longer file that was there before.
    KXTest::TempFolder folder;
    const std::string path = (folder.Path() / "sheet.ts8").string();
    // The old content is twice as long, so any of it left behind the new sheet would show up
    // below. The temporary stream closes the file at the end of this statement, before the export
    // opens it.
    std::ofstream(path, std::ios::binary) << std::string(golden.size() * 2, 'x');
    WideString error;
    ASSERT_EQ(ExportLocalizationSheet(*application, FromUtf8(path), error), S_OK) << ToUtf8(error);
    EXPECT_EQ(ReadBytes(path), golden);
}

TEST_F(LocalizationSheetTest, EnglishHeadsTheFirstLocaleColumnEvenWhenNoEntryHasIt)
{
    StringTableEntries entries;
    // Locale 12 is 000C in hexadecimal, the header expected in the second locale column.
    entries[WideString(u"ONLY_FRENCH")] = Entry("", {{12, "Bonjour"}});
    RCPtrArray<LAppSkin> skins;
    skins.Add(AppSkin(u"Main", {}, {}, LStringTable::Create(entries)));
    const RCPtr<LApplicationDescriptor> application = LApplicationDescriptor::Create(WideString(u"App"), skins);
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the A of APP is one. The English cell is written as an empty quoted text.
    EXPECT_EQ(Sheet(*application), "\xEF\xBB\xBF" "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE 000C\n"
                                   "App\t-App-:-Root-\tMain\tONLY_FRENCH\t\"\"\t\"\"\t\"Bonjour\"\n");
}

TEST_F(LocalizationSheetTest, AnExportedSheetReadsBackUnchangedWithEitherLineEnd)
{
    for (const bool crLf : {false, true}) {
        // Made anew for each line end, since the import writes into it.
        const RCPtr<LApplicationDescriptor> application = Fixture();
        // An empty text goes out as "" and comes back as no text.
        StringTableMap tables;
        application->CollectStringTables(tables, false);
        // Added before the sheet is written, so the row goes out and has to come back with the
        // Spanish text alone.
        tables.begin()->second->SetEntry(WideString(u"EMPTY"), Entry("", {{9, ""}, {10, "Vac\xC3\xADo"}}));
        const std::map<std::string, std::string> before = Contents(*application);
        const std::u16string text = Wide(Sheet(*application));

        // The translator's sheet replaces every text; reading it back restores them.
        for (const auto& [identifier, table] : tables)
            for (const auto& [id, entry] : StringTableEntries(table->GetEntries()))
                table->SetEntry(id, Entry("changed", {{7, "Deutsch"}}));
        // Without a real change here, an import that did nothing would pass. The loop above walks
        // a copy of the entries because SetEntry alters the table being walked. The German text it
        // puts in has no column in the sheet, so the import must also remove it.
        ASSERT_NE(Contents(*application), before);
        LocalizationImport imported;
        EXPECT_EQ(ImportLocalizationSheet(Utf16(crLf ? WithCrLf(text) : text), WideString(u"Fixture"), tables, imported),
            S_OK);
        // The fixture's five exported entries, TITLE, B_HINT, NO_EN, Z_LAST and a_lower, together
        // with EMPTY. The text of the editors' skin isn't counted.
        EXPECT_EQ(imported.updated, 6) << (crLf ? "CR LF" : "LF");
        EXPECT_EQ(Contents(*application), before) << (crLf ? "CR LF" : "LF");
    }
}

// One sheet and what becomes of the single entry TITLE. A row that doesn't fit is passed over and
// the result stays S_OK with nothing updated. S_FALSE means that no usable header was found, and
// E_FAIL that a locale header was malformed.
struct ImportCase {
    const char* name;
    std::string sheet; // UTF-8 here; taken to UTF-16LE unless rawBytes
    bool rawBytes;
    // Adds one stray byte at the end, making half a UTF-16 unit.
    bool oddByte;
    HRESULT result;
    int32_t updated;
    std::string entry; // TITLE afterwards
};

// Five fixed columns and two locales, so a row counts only if it has exactly seven fields.
const std::string kHeader = "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE 000C\n";
// The first four fields of a matching row. A case adds the hint and the two texts.
const std::string kRow = "App\t-App-:-Root-\tMain\tTITLE\t";
// The entry as it stands when a sheet changed nothing, in the form Dump() gives.
const std::string kBefore = "old help|7=Haupt;9=Main;";

// Derives from the sheet tests for their running TestApp. The cases build their own small
// application and don't use Fixture().
class LocalizationImportTest : public LocalizationSheetTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(LocalizationImportTest, RowsChangeOnlyExistingEntries)
{
    const ImportCase& c = GetParam();
    StringTableEntries entries;
    // German has no column in the sheets. It tells a row that was applied, which drops it, from
    // one that was skipped, which leaves it.
    entries[WideString(u"TITLE")] = Entry("old help", {{9, "Main"}, {7, "Haupt"}});
    RCPtrArray<LAppSkin> skins;
    skins.Add(AppSkin(u"Main", {}, {}, LStringTable::Create(entries)));
    const RCPtr<LApplicationDescriptor> application = LApplicationDescriptor::Create(WideString(u"App"), skins);
    StringTableMap tables;
    application->CollectStringTables(tables, false);

    // Raw cases hand over their bytes unchanged, so the importer sees a file that isn't UTF-16.
    std::vector<uint8_t> bytes = c.rawBytes ? std::vector<uint8_t>(c.sheet.begin(), c.sheet.end()) : Utf16(Wide(c.sheet));
    if (c.oddByte)
        bytes.push_back(0x41);
    LocalizationImport imported;
    EXPECT_EQ(ImportLocalizationSheet(bytes, WideString(u"App"), tables, imported), c.result);
    EXPECT_EQ(imported.updated, c.updated);
    // An error text is there exactly when the import fails. A sheet with nothing to import,
    // S_FALSE, gives no message.
    EXPECT_EQ(imported.error.IsEmpty(), c.result != E_FAIL) << ToUtf8(imported.error);
    LocalizedStringEntry after;
    ASSERT_TRUE(tables.begin()->second->GetEntry(WideString(u"TITLE"), after));
    EXPECT_EQ(Dump(after), c.entry);
    EXPECT_EQ(tables.begin()->second->GetEntries().size(), 1u) << "no id is added";
}

// The escape case shows the decoding order: in the quoted cell a doubled quote becomes one, two
// backslashes before an n become one backslash and the letter stays, and the unknown escape \x is
// kept whole. The unquoted cells still get their line feed and tab. In the empty-cell case the
// hint is cleared and French is absent, so an empty cell replaces and does not mean "keep". The
// short header LOCALE C fails the whole sheet although its LOCALE 0009 is valid.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizationImportTest,
    ::testing::Values(
        ImportCase{"EnglishAndFrenchReplaceTheTextsGermanGoes", kHeader + kRow + "\"new\"\t\"Title\"\t\"Titre\"\n",
            false, false, S_OK, 1, "new|9=Title;12=Titre;"},
        ImportCase{"CrLfLinesReadTheSame", kHeader + kRow + "\"new\"\t\"Title\"\t\"Titre\"\r\n", false, false, S_OK, 1,
            "new|9=Title;12=Titre;"},
        ImportCase{"AnUnknownIdChangesNothing", kHeader + "App\t-App-:-Root-\tMain\tNOPE\t\"\"\t\"x\"\t\"y\"\n", false,
            false, S_OK, 0, kBefore},
        ImportCase{"AnUnknownTableChangesNothing", kHeader + "App\t-App-:-Root-\tOther\tTITLE\t\"\"\t\"x\"\t\"y\"\n",
            false, false, S_OK, 0, kBefore},
        ImportCase{"AnotherApplicationsRowIsSkipped", kHeader + "Other\t-App-:-Root-\tMain\tTITLE\t\"\"\t\"x\"\t\"y\"\n",
            false, false, S_OK, 0, kBefore},
        ImportCase{"OneFieldTooManyIsSkipped", kHeader + kRow + "\"\"\t\"x\"\t\"y\"\t\"z\"\n", false, false, S_OK, 0,
            kBefore},
        ImportCase{"OneFieldTooFewIsSkipped", kHeader + kRow + "\"\"\t\"x\"\n", false, false, S_OK, 0, kBefore},
        ImportCase{"AnEmptyCellLeavesNoText", kHeader + kRow + "\t\"Title\"\t\n", false, false, S_OK, 1, "|9=Title;"},
        ImportCase{"QuotesAndEscapesAreDecodedOnce",
            kHeader + kRow + "\"a \"\"q\"\" \\\\n \\x\"\tline\\none\ttab\\there\n", false, false, S_OK, 1,
            "a \"q\" \\n \\x|9=line\none;12=tab\there;"},
        ImportCase{"AUtf8FileImportsNothing", "\xEF\xBB\xBF" + kHeader + kRow + "\"new\"\t\"Title\"\t\"Titre\"\n", true,
            false, S_FALSE, 0, kBefore},
        ImportCase{"AnOddLengthFileDropsTheLastByte", kHeader + kRow + "\"new\"\t\"Title\"\t\"Titre\"\n", false, true,
            S_OK, 1, "new|9=Title;12=Titre;"},
        ImportCase{"AShortLocaleHeaderStopsBeforeAnyChange",
            "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\tLOCALE 0009\tLOCALE C\n" + kRow + "\"new\"\t\"Title\"\t\"Titre\"\n",
            false, false, E_FAIL, 0, kBefore},
        ImportCase{"AHeaderWithoutLocalesImportsNothing", "APP\tCONTROL\tSKIN\tSTRING_ID\tHINT\n" + kRow + "\"new\"\n",
            false, false, S_FALSE, 0, kBefore},
        ImportCase{"AnEmptyFileImportsNothing", "", false, false, S_FALSE, 0, kBefore}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalizationRowTest, TheRowGivesItsIdentifierAndEntry)
{
    Array<uint32_t> locales;
    // Three locale columns make a full row eight fields long. The repeated 9 checks which of the
    // two columns wins.
    for (const uint32_t locale : {9u, 12u, 9u})
        locales.Add(locale);
    RCPtr<LControlIdentifier> identifier;
    WideString id;
    LocalizedStringEntry entry;
    ASSERT_EQ(ParseLocalizationRow(WideString(u"App\t::Test.Owner:panel\tPlain\tID\t\"h\"\t\"en\"\t\t\"second en\""),
                  locales, identifier, id, entry),
        S_OK);
    // The control field ends in class and name and the skin has a field of its own. The parser has
    // to bring the three together in the order class, skin, name.
    EXPECT_EQ(identifier, LControlIdentifier::Intern(WideString(u"Test.Owner"), WideString(u"Plain"), WideString(u"panel")));
    EXPECT_EQ(ToUtf8(id), "ID");
    EXPECT_EQ(Dump(entry), "h|9=en;") << "a locale met twice keeps its first column";
    ASSERT_EQ(ParseLocalizationRow(WideString(u"App\t-App-:-Root-\tMain\tID\t\t\t\t"), locales, identifier, id, entry),
        S_OK);
    // The skin Main moves in between: -App-:-Root- with the skin Main becomes -App-:Main:-Root-.
    EXPECT_EQ(ToUtf8(identifier->GetText()), "-App-:Main:-Root-");

    // In order: nothing after the colon, no colon at all, an empty skin, and seven fields where
    // the three locales call for eight.
    for (const char16_t* bad : {u"App\t-App-:\tMain\tID\t\t\t\t", u"App\t-App-\tMain\tID\t\t\t\t",
             u"App\t-App-:-Root-\t\tID\t\t\t\t", u"App\t-App-:-Root-\tMain\tID\t\t\t"})
        EXPECT_EQ(ParseLocalizationRow(WideString(bad), locales, identifier, id, entry), E_FAIL) << ToUtf8(WideString(bad));
}

TEST(LocalizationRowTest, LocaleHeadersAreFourHexadecimalDigits)
{
    EXPECT_EQ(ToUtf8(LocaleColumnHeader(9)), "LOCALE 0009");
    EXPECT_EQ(ToUtf8(LocaleColumnHeader(10)), "LOCALE 000A");
    // 31748 is 7C04 in hexadecimal, so all four digits are used and the letter is in upper case.
    EXPECT_EQ(ToUtf8(LocaleColumnHeader(31748)), "LOCALE 7C04");
    for (const uint32_t locale : {9u, 10u, 12u, 31748u}) {
        uint32_t read = 0;
        EXPECT_TRUE(ParseLocaleColumnHeader(LocaleColumnHeader(locale), read));
        EXPECT_EQ(read, locale);
    }
    uint32_t read = 0;
    // In order: too few digits, a letter that is no hexadecimal digit, no digits, no prefix, and a
    // prefix in lower case.
    for (const char16_t* bad : {u"LOCALE 9", u"LOCALE 00G9", u"LOCALE ", u"0009", u"locale 0009"})
        EXPECT_FALSE(ParseLocaleColumnHeader(WideString(bad), read)) << ToUtf8(WideString(bad));
}

TEST(LocalizationRowTest, CellsEscapeAndDecodeOneScheme)
{
    // Holds a real line feed and tab and also, at the end, a backslash followed by the letter n,
    // which must not turn into a line feed.
    const WideString text(u"a\\b \"c\"\nd\te \\n");
    // Backslashes and quotes are doubled, the line feed and the tab become \n and \t, and the
    // whole is put in quotes. The backslash and n at the end come out as \\n, which keeps them
    // apart from the real line feed.
    EXPECT_EQ(ToUtf8(EscapeSheetText(text)), "\"a\\\\b \"\"c\"\"\\nd\\te \\\\n\"");
    EXPECT_EQ(DecodeSheetField(EscapeSheetText(text)), text);
    EXPECT_EQ(ToUtf8(DecodeSheetField(WideString(u"\"\""))), "");
    // The unknown escape \q also stays as it is, backslash included.
    EXPECT_EQ(ToUtf8(DecodeSheetField(WideString(u"plain \"\" \\q"))), "plain \"\" \\q") << "unquoted keeps its quotes";
}

} // namespace
} // namespace KX
