/*
 * Keeps non-client lists in one table, so that requests for the same parts can share an object. A
 * list sorts its parts once, on construction, which lets equality and order walk two lists index
 * by index whatever order the callers gave. Creation builds a candidate and passes it to the
 * interning helpers; lookups try the table and then, if allowed, the look storage. The empty list
 * is a separate shared object made outside the table.
 */
#include "KXFramework/ControlBase/Looks/NonClientList.h"

#include "KXFramework/ControlBase/Looks/LookStorage.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"

#include <algorithm>

namespace KX {
namespace {

ValueTable<LNonClientList>& NonClientListTable()
{
    static ValueTable<LNonClientList> table;
    return table;
}

auto NonClientAtMost = [](const LNonClientList& entry, const LNonClientList& key) { return entry.IsAtMost(key); };
// Names are ignored here, so an anonymous request can match a named list with the same parts.
auto SameParts = [](const LNonClientList& entry, const LNonClientList& key) { return entry.HasSameParts(&key); };

// The non-null parts in docked-part order; each goes after every part before or equal to it.
DockedPartList SortedParts(const DockedPartList& parts)
{
    DockedPartList sorted;
    sorted.reserve(parts.size());
    for (const ConstRCPtr<LDockedPart>& part : parts) {
        // Nulls are dropped here because the comparisons and ToString use every stored part
        // without a check.
        if (!part)
            continue;
        // The search finds the first entry that lies beyond the new part. Adding A to a sorted A,
        // B stops at B and gives A, A, B, so duplicates are kept.
        const auto position = std::upper_bound(sorted.begin(), sorted.end(), part,
            [](const ConstRCPtr<LDockedPart>& key, const ConstRCPtr<LDockedPart>& entry) {
                return !entry->IsAtMost(*key);
            });
        sorted.insert(position, part);
    }
    return sorted;
}

} // namespace

const ConstRCPtr<LNonClientList>& EmptyNonClientList()
{
    struct EmptyList : LNonClientList {
        EmptyList() : LNonClientList(WideString(), {}) {}
    };
    // One object serves all callers, so holders can recognise the empty list by its pointer.
    static const ConstRCPtr<LNonClientList> empty(new EmptyList());
    return empty;
}

LNonClientList::LNonClientList(const WideString& name, const DockedPartList& parts)
    : m_name(name), m_parts(SortedParts(parts))
{
}

ConstRCPtr<LNonClientList> LNonClientList::Create(const WideString& name, const DockedPartList& parts)
{
    // Names starting with "*" are kept for anonymous lists.
    if (IsAnonymousEntryName(name))
        return {};
    RCPtr<LNonClientList> candidate(new LNonClientList(name, parts));
    // The count is taken after nulls are dropped, so an unnamed list of nulls alone also yields
    // the shared empty list. An unnamed list with real parts yields null.
    if (name.IsEmpty())
        return candidate->GetCount() == 0 ? EmptyNonClientList() : ConstRCPtr<LNonClientList>();
    return InternNamed(NonClientListTable(), candidate, NonClientAtMost, SameParts);
}

ConstRCPtr<LNonClientList> LNonClientList::GetAnonymousList(const DockedPartList& parts)
{
    RCPtr<LNonClientList> candidate(new LNonClientList(WideString(), parts));
    return InternAnonymous(NonClientListTable(), candidate, NonClientAtMost, SameParts);
}

ConstRCPtr<LNonClientList> LNonClientList::FindList(const WideString& name, bool askStorage)
{
    // A list in the table hides one of the same name in the storage.
    if (ConstRCPtr<LNonClientList> found = NonClientListTable().FindByName(name))
        return found;
    const ILookStorage* storage = askStorage ? CurrentLookStorage() : nullptr;
    return storage ? ConstRCPtr<LNonClientList>(storage->GetNonClientList(name)) : ConstRCPtr<LNonClientList>();
}

uint32_t LNonClientList::GetListNames(StringArrayT<char16_t, char>& names, bool includeAnonymous)
{
    const ILookStorage* storage = CurrentLookStorage();
    return GatherNames(NonClientListTable(), names, includeAnonymous,
        storage ? storage->GetNonClientListNames() : StringArrayT<char16_t, char>());
}

HRESULT LNonClientList::Rename(const WideString& oldName, const WideString& newName)
{
    StringArrayT<char16_t, char> names;
    // Storage names are included and so block a new name, but the lookup below leaves the storage
    // out, so only a list in the table can be renamed.
    GetListNames(names, false);
    return RenameEntry<LNonClientList>(NonClientListTable(), names, oldName, newName,
        [](const WideString& name) { return FindList(name, false); });
}

bool LNonClientList::HasSameParts(const LNonClientList* other) const
{
    // Equal sizes are checked first, which keeps the index below in range for both lists.
    if (!other || other->m_parts.size() != m_parts.size())
        return false;
    for (size_t index = 0; index < m_parts.size(); ++index)
        if (m_parts[index].Get() != other->m_parts[index].Get())
            return false;
    return true;
}

bool LNonClientList::IsEqual(const LNonClientList* other) const
{
    // The name comparison ignores case, so "Frame" and "frame" with the same parts are equal.
    return HasSameParts(other) && m_name.Compare(other->m_name, false) == 0;
}

bool LNonClientList::operator<(const LNonClientList* other) const
{
    if (!other)
        return false;
    // The shorter list comes first whatever it holds: two parts sort before three.
    if (m_parts.size() != other->m_parts.size())
        return m_parts.size() < other->m_parts.size();
    for (size_t index = 0; index < m_parts.size(); ++index)
        if (m_parts[index].Get() != other->m_parts[index].Get())
            return *m_parts[index] < other->m_parts[index].Get();
    // Case is ignored as in IsEqual; otherwise two equal lists could also count as one before the
    // other.
    return m_name.Compare(other->m_name, false) < 0;
}

bool LNonClientList::IsAtMost(const LNonClientList& other) const
{
    return IsEqual(&other) || *this < &other;
}

WideString LNonClientList::ToString() const
{
    std::vector<WideString> texts;
    texts.reserve(m_parts.size());
    for (const ConstRCPtr<LDockedPart>& part : m_parts)
        texts.push_back(part->ToString());
    // Sorting the texts makes the result independent of the docked-part order, so parts reading
    // "b" and "a" give "ab", with no separator between them.
    std::sort(texts.begin(), texts.end(), [](const WideString& a, const WideString& b) { return a.Compare(b, true) < 0; });
    WideString text;
    for (const WideString& part : texts)
        text += part;
    return text;
}

HRESULT LNonClientList::ReleaseInternalReferences()
{
    // The table entry goes first, so the table no longer offers this list once the release is
    // reported.
    NonClientListTable().Remove(this);
    return ReportInternalRelease(*this);
}

} // namespace KX
