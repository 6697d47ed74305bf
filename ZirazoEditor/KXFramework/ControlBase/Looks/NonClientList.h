#pragma once
// KX::LNonClientList: the docked parts a look draws around or over its client part (a frame,
// corners, arrows). Lists are interned: looks share a named list by its name and an anonymous
// one by its parts, whose name is "*" followed by the list's text. The parts are kept in
// docked-part order, so the same parts given in any order make the same list.

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

using DockedPartList = std::vector<ConstRCPtr<LDockedPart>>;

class LNonClientList : public virtual LRefCountedObject {
public:
    // The named list of these parts (null parts are skipped). Null for a "*" name, for an empty
    // name with parts (the empty name with no parts gives EmptyNonClientList), and for a name
    // another set of parts already has.
    static ConstRCPtr<LNonClientList> Create(const StringT<char16_t, char>& name, const DockedPartList& parts);
    // The interned list of these parts, named or anonymous; never null.
    static ConstRCPtr<LNonClientList> GetAnonymousList(const DockedPartList& parts);
    // The table's list of exactly that name; the storage's only with askStorage; else null.
    static ConstRCPtr<LNonClientList> FindList(const StringT<char16_t, char>& name, bool askStorage);
    // The table's names (anonymous ones only when asked) and the storage's, sorted; the count.
    static uint32_t GetListNames(StringArrayT<char16_t, char>& names, bool includeAnonymous);
    // E_INVALIDARG for a new name that is empty, "*"-prefixed or taken; E_FAIL without such a list.
    static HRESULT Rename(const StringT<char16_t, char>& oldName, const StringT<char16_t, char>& newName);

    // A descriptor name, "*" and the text for an anonymous list, empty for the empty list.
    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    const DockedPartList& GetParts() const noexcept { return m_parts; }
    uint32_t GetCount() const noexcept { return static_cast<uint32_t>(m_parts.size()); }
    const ConstRCPtr<LDockedPart>& GetPart(uint32_t index) const { return m_parts[index]; }

    // The other list holds the very same docked parts at every index.
    bool HasSameParts(const LNonClientList* other) const;
    // The same parts and names equal ignoring case.
    bool IsEqual(const LNonClientList* other) const;
    // Fewer parts first, then the first differing part, then the names ignoring case.
    bool operator<(const LNonClientList* other) const;
    bool IsAtMost(const LNonClientList& other) const;

    // The parts' texts sorted by code unit and joined without separator; empty without parts.
    StringT<char16_t, char> ToString() const override;
    HRESULT ReleaseInternalReferences() override;

    // Only through the table (ValueTable::Rename), which keeps its name index.
    void SetName(const StringT<char16_t, char>& name) { m_name = name; }

protected:
    LNonClientList(const StringT<char16_t, char>& name, const DockedPartList& parts);
    ~LNonClientList() override = default;

private:
    StringT<char16_t, char> m_name;
    DockedPartList m_parts;
};

// The list with an empty name and no parts, in no table. As a look entry's list override it
// says that the look has no non-client list.
const ConstRCPtr<LNonClientList>& EmptyNonClientList();

} // namespace KX
