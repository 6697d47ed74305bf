// String tables: the language rule, untouched texts for missing ids, prefixes and the known ids.

#include "KXFramework/ControlBase/Text/StringTable.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace KX {
namespace {

// The list has the element type of the map, so it can be assigned as it stands. The help text
// stays empty.
LocalizedStringEntry Entry(std::initializer_list<std::pair<const int32_t, WideString>> texts)
{
    LocalizedStringEntry entry;
    entry.strings = texts;
    return entry;
}

RCPtr<LStringTable> TableOf(const WideString& id, const LocalizedStringEntry& entry)
{
    StringTableEntries entries;
    entries[id] = entry;
    return LStringTable::Create(entries);
}

// Counts all matches instead of stopping at the first, so that an id listed twice is reported as
// well. The list of known ids is shared by all tables and keeps growing through the tests, so
// callers may ask for their own ids but not rely on its length.
bool IsKnown(const WideString& id)
{
    int32_t count = 0;
    for (uint32_t index = 0; index < KnownStringIds().GetCount(); ++index)
        count += *KnownStringIds().GetAt(index) == id ? 1 : 0;
    EXPECT_LE(count, 1) << "known ids repeat";
    return count == 1;
}

TEST(StringTable, LanguageRule)
{
    const WideString en(u"en"), de(u"de"), fr(u"fr");
    struct Case {
        int32_t current, second;
        LocalizedStringEntry entry;
        WideString expected;
    } cases[] = {
        {7, 9, Entry({{9, en}, {7, de}}), de},
        {7, 12, Entry({{9, en}, {12, fr}}), fr},
        {7, 9, Entry({{9, en}}), en},
        {9, 7, Entry({{7, de}}), de},
        {9, 7, Entry({{12, fr}}), WideString()},
        {0, 9, Entry({{9, en}, {7, de}}), en},
        {7, 9, Entry({{7, WideString()}, {9, en}}), WideString()},
        {7, 7, Entry({{12, fr}}), WideString()},
        {12, 9, Entry({}), WideString()},
    };
    // GetString returns true in all cases, since the id exists even where no language fits. The
    // preset text shows that an empty result really overwrites the caller's text: a current
    // language with an empty text counts as found and does not fall back to the second.
    for (const Case& c : cases) {
        RCPtr<LStringTable> table = TableOf(WideString(u"RULE"), c.entry);
        table->currentLanguage = c.current;
        table->secondLanguage = c.second;
        WideString text(u"preset");
        EXPECT_TRUE(table->GetString(WideString(u"RULE"), text));
        EXPECT_EQ(text, c.expected) << c.current << "/" << c.second;
    }
}

TEST(StringTable, MissingIdLeavesTheCallersText)
{
    // The stored id begins with the one asked for, so a lookup by prefix would wrongly succeed.
    RCPtr<LStringTable> table = TableOf(WideString(u"STARTUP_ERROR_CAPTION"), Entry({{9, WideString(u"Oops")}}));
    WideString text(u"Error");
    EXPECT_FALSE(table->GetString(WideString(u"STARTUP_ERROR"), text));
    EXPECT_EQ(text, WideString(u"Error"));
    WideString help(u"kept");
    EXPECT_FALSE(table->GetHelpText(WideString(u"absent"), help));
    EXPECT_EQ(help, WideString(u"kept"));
}

TEST(StringTable, SetAndRemoveEntries)
{
    RCPtr<LStringTable> table = LStringTable::Create(StringTableEntries());
    LocalizedStringEntry first = Entry({{9, WideString(u"one")}});
    first.help = WideString(u"help");
    // An empty id is refused, a new id gives S_OK, and replacing an existing one gives S_FALSE.
    EXPECT_EQ(table->SetEntry(WideString(), first), E_INVALIDARG);
    EXPECT_EQ(table->SetEntry(WideString(u"SKIN1.REMOVED"), first), S_OK);
    EXPECT_EQ(table->SetEntry(WideString(u"SKIN1.REMOVED"), Entry({{7, WideString(u"eins")}})), S_FALSE);
    LocalizedStringEntry read;
    ASSERT_TRUE(table->GetEntry(WideString(u"SKIN1.REMOVED"), read));
    // Replacing puts the new entry in place of the old one and merges nothing: the help text and
    // the text for language 9 are gone, and just the one for 7 remains.
    EXPECT_TRUE(read.help.IsEmpty());
    EXPECT_EQ(read.strings.size(), 1u);

    LocalizedStringEntry removed;
    EXPECT_EQ(table->RemoveEntry(WideString(u"absent"), removed), E_INVALIDARG);
    EXPECT_EQ(table->RemoveEntry(WideString(u"SKIN1.REMOVED"), removed), S_OK);
    EXPECT_EQ(removed.strings.at(7), WideString(u"eins"));
    // Removing an entry from the table leaves its id known. Setting it again is new to the table,
    // hence S_OK, but must not list the id a second time, which IsKnown checks.
    EXPECT_TRUE(IsKnown(WideString(u"SKIN1.REMOVED")));
    EXPECT_EQ(table->SetEntry(WideString(u"SKIN1.REMOVED"), first), S_OK);
    EXPECT_TRUE(IsKnown(WideString(u"SKIN1.REMOVED")));
}

TEST(StringTable, KnownIdsAreSortedByCodeUnit)
{
    StringTableEntries entries;
    // One id comes twice and ends up as one entry. By code unit B (0x42) comes before b (0x62),
    // and that before 0xE9, while the bare "known" precedes the longer ids.
    for (const char16_t* id : {u"known.b", u"known.B", u"known.\u00e9", u"known", u"known.b"})
        entries[WideString(id)] = Entry({});
    // The table is dropped at once, because creating it is enough to make its ids known.
    LStringTable::Create(entries);
    const Array<WideString>& known = KnownStringIds();
    // Compares neighbours over the whole list, ids of other tests included. The strict comparison
    // also rules out duplicates.
    for (uint32_t index = 1; index < known.GetCount(); ++index)
        EXPECT_TRUE(*known.GetAt(index - 1) < *known.GetAt(index));
    EXPECT_TRUE(IsKnown(WideString(u"known")) && IsKnown(WideString(u"known.B")));
}

TEST(StringTable, PrefixQueriesAreExactAndSorted)
{
    StringTableEntries entries;
    // The text of each entry is its own id, so a found pair can be checked by either half.
    for (const char16_t* id : {u"LABEL.LOOK.b", u"LABEL.LOOK.a", u"LABEL.LOOK", u"label.look.c", u"LABEL.LOOK."})
        entries[WideString(id)] = Entry({{9, WideString(id)}});
    RCPtr<LStringTable> table = LStringTable::Create(entries);
    StringPairArray found;
    // The final dot belongs to the prefix: it shuts out "LABEL.LOOK", while the id equal to the
    // prefix is found. The lower-case id does not match.
    ASSERT_EQ(table->GetStringsWithPrefix(WideString(u"LABEL.LOOK."), found), S_OK);
    ASSERT_EQ(found.GetCount(), 3u);
    EXPECT_EQ(found.GetAt(0)->m_first, WideString(u"LABEL.LOOK."));
    EXPECT_EQ(found.GetAt(1)->m_first, WideString(u"LABEL.LOOK.a"));
    EXPECT_EQ(found.GetAt(2)->m_second, WideString(u"LABEL.LOOK.b"));
    // An empty prefix matches all five ids. The count is 5 and not 8, so the array is refilled and
    // not appended to. Capitals sort before small letters, which puts the lower-case id last.
    table->GetStringsWithPrefix(WideString(), found);
    ASSERT_EQ(found.GetCount(), 5u);
    EXPECT_EQ(found.GetAt(0)->m_first, WideString(u"LABEL.LOOK"));
    EXPECT_EQ(found.GetAt(4)->m_first, WideString(u"label.look.c"));
}

TEST(StringTable, CompareAndControlCopies)
{
    RCPtr<LStringTable> table = TableOf(WideString(u"X"), Entry({{9, WideString(u"x")}}));
    table->currentLanguage = 7;
    table->secondLanguage = 12;
    EXPECT_EQ(table->Compare(nullptr), 1);
    // The copy takes over the current language, 7, but its second language is 9 and not the
    // source's 12. Compare still gives 0, so the second language does not count as a difference.
    RCPtr<LStringTable> copy = LStringTable::CreateForControl(table);
    EXPECT_NE(copy.Get(), table.Get());
    EXPECT_EQ(copy->Compare(table), 0);
    EXPECT_EQ(copy->currentLanguage, 7);
    EXPECT_EQ(copy->secondLanguage, 9);
    // Changing the copy makes the two differ, which shows that the entries are not shared with the
    // source table.
    copy->SetEntry(WideString(u"X"), Entry({{9, WideString(u"y")}}));
    EXPECT_EQ(copy->Compare(table), -1);
    EXPECT_FALSE(LStringTable::CreateForControl(nullptr));
}

} // namespace
} // namespace KX
