/*
 * Stores create parameters as text in a map and keeps a shared sorted list of the ids seen. Create
 * and SetParam feed that list, while Clone and the constructor leave it alone. Type codes are
 * turned into names on the way in and parsed back when a parameter is removed.
 */
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"

#include "KXFramework/ControlBase/Descriptors/SkinWords.h"
#include "KXFramework/ControlBase/Text/SortedStringSet.h"

#include <iterator>

namespace KX {

namespace {
const WideString& TypeNameOf(int32_t typeCode)
{
    using SkinWords::kCreateParamTypeNames;
    // Built once and kept, because the function returns references to these strings.
    static const WideString names[] = {WideString(kCreateParamTypeNames[0]), WideString(kCreateParamTypeNames[1]),
        WideString(kCreateParamTypeNames[2]), WideString(kCreateParamTypeNames[3])};
    static_assert(std::size(kCreateParamTypeNames) == std::size(names));
    // WordOf must accept the code before it is used as an index; otherwise the name is empty.
    return SkinWords::WordOf(kCreateParamTypeNames, typeCode) ? names[typeCode] : WideString::EmptyString();
}
} // namespace

Array<WideString>& KnownCreateParamIds()
{
    static Array<WideString> ids;
    return ids;
}

LCreateParamTable::LCreateParamTable(const CreateParamEntries& entries) : m_entries(entries) {}

ConstRCPtr<LCreateParamTable> LCreateParamTable::Create(const CreateParamEntries& entries)
{
    for (const auto& [id, entry] : entries)
        InsertSortedUnique(KnownCreateParamIds(), id);
    return ConstRCPtr<LCreateParamTable>(new LCreateParamTable(entries));
}

RCPtr<LCreateParamTable> LCreateParamTable::Clone() const
{
    return RCPtr<LCreateParamTable>(new LCreateParamTable(m_entries));
}

bool LCreateParamTable::FindParam(const WideString& id, WideString& value) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return false;
    value = found->second.value;
    return true;
}

HRESULT LCreateParamTable::SetParam(const WideString& id, const WideString& value, int32_t typeCode)
{
    if (id.IsEmpty())
        return E_INVALIDARG;
    const auto [position, added] = m_entries.insert_or_assign(id, CreateParamEntry{value, TypeNameOf(typeCode)});
    if (!added)
        return S_FALSE;
    InsertSortedUnique(KnownCreateParamIds(), id);
    return S_OK;
}

HRESULT LCreateParamTable::RemoveParam(const WideString& id, WideString& value, int32_t& typeCode)
{
    // An empty id is sent to the end position, so it fails in the same way as a missing one.
    const auto found = id.IsEmpty() ? m_entries.end() : m_entries.find(id);
    if (found == m_entries.end())
        return E_INVALIDARG;
    // Both results are read before the erase, which invalidates the iterator.
    value = found->second.value;
    ParseTypeName(found->second.typeName, typeCode);
    m_entries.erase(found);
    return S_OK;
}

int32_t LCreateParamTable::Compare(const ConstRCPtr<LCreateParamTable>& other) const
{
    if (!other)
        return 1;
    // This is a test for equality, not an ordering: two different tables give -1 whichever is
    // asked, so the result cannot be used for sorting.
    return m_entries == other->m_entries ? 0 : -1;
}

HRESULT LCreateParamTable::TypeName(int32_t typeCode, WideString& name)
{
    if (typeCode < 0 || typeCode > 3)
        return E_FAIL;
    name = TypeNameOf(typeCode);
    return S_OK;
}

HRESULT LCreateParamTable::ParseTypeName(const WideString& name, int32_t& typeCode)
{
    // Integer fails against code 0 and matches code 1, so typeCode becomes 1. An empty name, as
    // stored for an unknown code, matches nothing.
    for (int32_t code = 0; code < 4; ++code)
        if (!name.IsEmpty() && name == TypeNameOf(code)) {
            typeCode = code;
            return S_OK;
        }
    return E_INVALIDARG;
}

} // namespace KX
