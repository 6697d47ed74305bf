/*
 * Keeps entries in an ordered map and answers an id with one text chosen by language. Single
 * lookups and the two listing calls all choose through LookupText, so they agree on the text of an
 * id. Create and SetEntry also feed a process-wide id list, while the entries and languages belong
 * to each table.
 */
#include "KXFramework/ControlBase/Text/StringTable.h"

#include "KXFramework/ControlBase/Text/SortedStringSet.h"

#include <algorithm>

namespace KX {

Array<WideString>& KnownStringIds()
{
    // Built on the first call and handed out by reference, so all tables add to one array.
    static Array<WideString> ids;
    return ids;
}

LStringTable::LStringTable(const StringTableEntries& entries) : m_entries(entries) {}

RCPtr<LStringTable> LStringTable::Create(const StringTableEntries& entries)
{
    for (const auto& [id, entry] : entries)
        InsertSortedUnique(KnownStringIds(), id);
    return RCPtr<LStringTable>(new LStringTable(entries));
}

RCPtr<LStringTable> LStringTable::CreateForControl(const ConstRCPtr<LStringTable>& descriptorTable)
{
    if (!descriptorTable)
        return RCPtr<LStringTable>();
    // Calls the constructor rather than Create, so the ids are not filed among the known ids here.
    RCPtr<LStringTable> table(new LStringTable(descriptorTable->m_entries));
    table->currentLanguage = descriptorTable->currentLanguage;
    table->secondLanguage = kLanguageEnglish;
    return table;
}

RCPtr<LStringTable> LStringTable::Clone() const
{
    RCPtr<LStringTable> table(new LStringTable(m_entries));
    table->currentLanguage = currentLanguage;
    table->secondLanguage = kLanguageEnglish;
    return table;
}

bool LStringTable::LookupText(StringTableEntries::const_iterator position, WideString& text) const
{
    if (position == m_entries.end())
        return false;
    const auto& strings = position->second.strings;
    auto found = strings.find(currentLanguage);
    // With current 7 and second 12 the order is 7, 12, 9. A second language of 9 is skipped here
    // because the next step tries it anyway.
    if (found == strings.end() && secondLanguage != currentLanguage && secondLanguage != kLanguageEnglish)
        found = strings.find(secondLanguage);
    if (found == strings.end() && currentLanguage != kLanguageEnglish)
        found = strings.find(kLanguageEnglish);
    // The id exists but has no text in those languages: the caller's default is overwritten with
    // the empty text and the call still succeeds.
    if (found == strings.end())
        text = WideString();
    else
        text = found->second;
    return true;
}

bool LStringTable::GetString(const WideString& id, WideString& text) const
{
    return LookupText(m_entries.find(id), text);
}

bool LStringTable::GetHelpText(const WideString& id, WideString& help) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return false;
    help = found->second.help;
    return true;
}

bool LStringTable::GetEntry(const WideString& id, LocalizedStringEntry& entry) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return false;
    entry = found->second;
    return true;
}

HRESULT LStringTable::SetEntry(const WideString& id, const LocalizedStringEntry& entry)
{
    if (id.IsEmpty())
        return E_INVALIDARG;
    // An existing entry is replaced whole, help and all languages, not merged.
    const auto [position, added] = m_entries.insert_or_assign(id, entry);
    if (!added)
        return S_FALSE;
    InsertSortedUnique(KnownStringIds(), id);
    return S_OK;
}

HRESULT LStringTable::RemoveEntry(const WideString& id, LocalizedStringEntry& removed)
{
    const auto found = id.IsEmpty() ? m_entries.end() : m_entries.find(id);
    if (found == m_entries.end())
        return E_INVALIDARG;
    // Copied out first, since erasing destroys the entry.
    removed = found->second;
    m_entries.erase(found);
    return S_OK;
}

template <class Filter>
void LStringTable::CollectStrings(StringPairArray& strings, Filter filter) const
{
    strings.RemoveAll();
    for (auto position = m_entries.begin(); position != m_entries.end(); ++position) {
        if (!filter(position->first))
            continue;
        // The position is valid here, so LookupText always fills the second half.
        Pair<WideString, WideString> pair{position->first, WideString()};
        LookupText(position, pair.m_second);
        strings.Add(pair);
    }
    // Fewer than two pairs need no sorting, and an empty array is never asked for its first
    // element.
    if (strings.GetCount() > 1)
        std::sort(strings.GetAt(0), strings.GetAt(0) + strings.GetCount(), [](const auto& left, const auto& right) {
            return left.m_first < right.m_first || (left.m_first == right.m_first && left.m_second < right.m_second);
        });
}

HRESULT LStringTable::GetAllStrings(StringPairArray& strings) const
{
    CollectStrings(strings, [](const WideString&) { return true; });
    return S_OK;
}

HRESULT LStringTable::GetStringsWithPrefix(WideString prefix, StringPairArray& strings) const
{
    CollectStrings(strings, [&prefix](const WideString& id) { return id.StartsWith(prefix); });
    return S_OK;
}

int32_t LStringTable::Compare(const ConstRCPtr<LStringTable>& other) const
{
    if (!other)
        return 1;
    // Only the entries count, not the languages; -1 says different and gives no order.
    return m_entries == other->m_entries ? 0 : -1;
}

} // namespace KX
