#pragma once
// KX::LStringTable: the texts of the user interface by string id, one text per language id.
// A lookup answers in the current language, then the second language (unless it is the current
// one or English), then English (9), else with the empty text; an id the table lacks leaves the
// caller's text untouched, so callers put their default there first.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>

namespace KX {

// Language ids as the data gives them.
inline constexpr int32_t kLanguageEnglish = 9;
inline constexpr int32_t kLanguageSpanish = 10;
inline constexpr int32_t kLanguageGerman = 7;
inline constexpr int32_t kLanguageFrench = 12;
inline constexpr int32_t kLanguageItalian = 16;
inline constexpr int32_t kLanguageJapanese = 17;
inline constexpr int32_t kLanguageKorean = 18;
inline constexpr int32_t kLanguageChineseSimplified = 4;
inline constexpr int32_t kLanguageChineseTraditional = 0x7C04;

struct LocalizedStringEntry {
    StringT<char16_t, char> help;
    std::map<int32_t, StringT<char16_t, char>> strings;

    bool operator==(const LocalizedStringEntry& other) const = default;
};

// Ordered by code unit, case-sensitive.
using StringTableEntries = std::map<StringT<char16_t, char>, LocalizedStringEntry>;
using StringPairArray = Array<Pair<StringT<char16_t, char>, StringT<char16_t, char>>>;

// Every string id that ever entered a table through Create or a new SetEntry, sorted, without
// repeats; ids are never taken out.
Array<StringT<char16_t, char>>& KnownStringIds();

class LStringTable : public virtual LRefCountedObject {
public:
    // A copy of the entries; current language 0, second language 9.
    explicit LStringTable(const StringTableEntries& entries);
    // Files the ids among the known ids, then makes a table of the entries.
    static RCPtr<LStringTable> Create(const StringTableEntries& entries);
    // The private table a control makes of its descriptor's: the same entries, the descriptor
    // table's current language, second language English. Null for a null table.
    static RCPtr<LStringTable> CreateForControl(const ConstRCPtr<LStringTable>& descriptorTable);
    // A new table of the same entries and current language, with English as the second language.
    RCPtr<LStringTable> Clone() const;

    // False, text untouched, for a missing id; else the text by the language rule.
    bool GetString(const StringT<char16_t, char>& id, StringT<char16_t, char>& text) const;
    bool GetHelpText(const StringT<char16_t, char>& id, StringT<char16_t, char>& help) const;
    bool GetEntry(const StringT<char16_t, char>& id, LocalizedStringEntry& entry) const;
    // E_INVALIDARG for an empty id; S_FALSE when an entry was replaced, S_OK when one was added.
    HRESULT SetEntry(const StringT<char16_t, char>& id, const LocalizedStringEntry& entry);
    // E_INVALIDARG for an empty or missing id; the known ids keep it.
    HRESULT RemoveEntry(const StringT<char16_t, char>& id, LocalizedStringEntry& removed);
    // (id, text) of every entry, sorted by id.
    HRESULT GetAllStrings(StringPairArray& strings) const;
    // The same for the ids that begin with the prefix exactly (an empty prefix takes every id).
    HRESULT GetStringsWithPrefix(StringT<char16_t, char> prefix, StringPairArray& strings) const;
    // 1 for a null other table, 0 for equal entries, -1 otherwise.
    int32_t Compare(const ConstRCPtr<LStringTable>& other) const;

    const StringTableEntries& GetEntries() const noexcept { return m_entries; }

    int32_t currentLanguage{0};
    int32_t secondLanguage{kLanguageEnglish};

protected:
    ~LStringTable() override = default;

private:
    bool LookupText(StringTableEntries::const_iterator position, StringT<char16_t, char>& text) const;
    // Fills and sorts the pairs of the entries that pass the filter.
    template <class Filter>
    void CollectStrings(StringPairArray& strings, Filter filter) const;

    StringTableEntries m_entries;
};

} // namespace KX
