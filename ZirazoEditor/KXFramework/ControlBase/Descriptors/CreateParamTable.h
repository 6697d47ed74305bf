#pragma once
// KX::LCreateParamTable: the create parameters of a control descriptor by id, each a value kept
// as text and a type name. The table does not interpret values; controls convert them.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>

namespace KX {

struct CreateParamEntry {
    StringT<char16_t, char> value;
    // "Boolean", "Integer", "Real", "String", or empty for another type code.
    StringT<char16_t, char> typeName;

    bool operator==(const CreateParamEntry& other) const = default;
};

using CreateParamEntries = std::map<StringT<char16_t, char>, CreateParamEntry>;

// Every id that ever reached a table through Create or a new SetParam, sorted, without repeats.
Array<StringT<char16_t, char>>& KnownCreateParamIds();

class LCreateParamTable : public virtual LRefCountedObject {
public:
    enum TypeCode : int32_t { kBoolean = 0, kInteger = 1, kReal = 2, kString = 3 };

    // A copy of the entries; the known ids are not touched.
    explicit LCreateParamTable(const CreateParamEntries& entries);
    static ConstRCPtr<LCreateParamTable> Create(const CreateParamEntries& entries);
    // A new table of the same entries.
    RCPtr<LCreateParamTable> Clone() const;

    // False, value untouched, for a missing id.
    bool FindParam(const StringT<char16_t, char>& id, StringT<char16_t, char>& value) const;
    // E_INVALIDARG for an empty id; S_OK for a new id, S_FALSE when the entry was replaced.
    HRESULT SetParam(const StringT<char16_t, char>& id, const StringT<char16_t, char>& value, int32_t typeCode);
    // E_INVALIDARG for an empty or missing id; typeCode untouched for a type name of none of the
    // four. The known ids keep the id.
    HRESULT RemoveParam(const StringT<char16_t, char>& id, StringT<char16_t, char>& value, int32_t& typeCode);
    // 1 for a null other table, 0 for equal entries, -1 otherwise.
    int32_t Compare(const ConstRCPtr<LCreateParamTable>& other) const;

    static HRESULT TypeName(int32_t typeCode, StringT<char16_t, char>& name);
    // Exact, case-sensitive names only.
    static HRESULT ParseTypeName(const StringT<char16_t, char>& name, int32_t& typeCode);

    const CreateParamEntries& GetEntries() const noexcept { return m_entries; }

protected:
    ~LCreateParamTable() override = default;

private:
    CreateParamEntries m_entries;
};

} // namespace KX
