#pragma once
// KX::LLookDescriptorBase: what one look is made of, a client part docked on all four edges, an
// optional non-client list and optional label text, under a name. Look descriptors are interned
// like their parts: a named look is found by its name, value-equal anonymous looks are one
// object, and an anonymous look's name is "*" followed by the look's text.

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LLookDescriptorBase : public virtual LRefCountedObject {
public:
    // The named look of these values. Null for an empty or "*" name, without a client part, and
    // for a name already used with other values.
    static ConstRCPtr<LLookDescriptorBase> Create(const StringT<char16_t, char>& name,
        const ConstRCPtr<LDockedPart>& clientPart, const ConstRCPtr<LNonClientList>& nonClientList,
        const ConstRCPtr<LLookTextDescriptor>& text);
    // As Create, but a look without a client part (non-client parts or text alone) is made too:
    // the XML skins define such looks.
    static ConstRCPtr<LLookDescriptorBase> CreateAllowingNoClientPart(const StringT<char16_t, char>& name,
        const ConstRCPtr<LDockedPart>& clientPart, const ConstRCPtr<LNonClientList>& nonClientList,
        const ConstRCPtr<LLookTextDescriptor>& text);
    // The interned look of these values, named or anonymous; null without a client part.
    static ConstRCPtr<LLookDescriptorBase> GetAnonymousLook(const ConstRCPtr<LDockedPart>& clientPart,
        const ConstRCPtr<LNonClientList>& nonClientList, const ConstRCPtr<LLookTextDescriptor>& text);
    // The table's look of exactly that name; the storage's only with askStorage; else null.
    static ConstRCPtr<LLookDescriptorBase> GetNamedLook(const StringT<char16_t, char>& name, bool askStorage);
    // The table's names (anonymous ones only when asked) and the storage's, sorted; the count.
    static uint32_t GetLookNames(StringArrayT<char16_t, char>& names, bool includeAnonymous);
    // E_INVALIDARG for a new name that is empty, "*"-prefixed or taken; E_FAIL without such a look.
    static HRESULT Rename(const StringT<char16_t, char>& oldName, const StringT<char16_t, char>& newName);

    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    const ConstRCPtr<LDockedPart>& GetClientPart() const noexcept { return m_clientPart; }
    // May be null.
    const ConstRCPtr<LNonClientList>& GetNonClientList() const noexcept { return m_nonClientList; }
    // May be null.
    const ConstRCPtr<LLookTextDescriptor>& GetText() const noexcept { return m_text; }

    // The three values equal (a list's name counts, ignoring case); the names are not compared.
    bool HasEqualValues(const LLookDescriptorBase* other) const;
    // Client part, list and text in turn, then the names exactly.
    bool operator<(const LLookDescriptorBase* other) const;
    bool IsAtMost(const LLookDescriptorBase& other) const;

    // The client part's text, then ":" and the list's name, then ":" and the text's text, each
    // when present.
    StringT<char16_t, char> ToString() const override;
    HRESULT ReleaseInternalReferences() override;

    // Only through the table (ValueTable::Rename), which keeps its name index.
    void SetName(const StringT<char16_t, char>& name) { m_name = name; }

protected:
    LLookDescriptorBase(const StringT<char16_t, char>& name, const ConstRCPtr<LDockedPart>& clientPart,
        const ConstRCPtr<LNonClientList>& nonClientList, const ConstRCPtr<LLookTextDescriptor>& text);
    // A look of a name and no values, in no table (for holders that need one).
    explicit LLookDescriptorBase(const StringT<char16_t, char>& name) : m_name(name) {}
    ~LLookDescriptorBase() override = default;

private:
    StringT<char16_t, char> m_name;
    ConstRCPtr<LDockedPart> m_clientPart;
    ConstRCPtr<LNonClientList> m_nonClientList;
    ConstRCPtr<LLookTextDescriptor> m_text;
};

} // namespace KX
