/*
 * Keeps the looks in one table and hands out shared objects from it instead of a new object per
 * request. The creating functions build a candidate from their arguments and pass it to the
 * interning helpers together with an ordering test and a value test, so the object returned may be
 * an earlier one. Lookups by name go to the table first and then, if allowed, to the current look
 * storage. The order used by the table rests on the comparison methods further down, so those must
 * agree with each other.
 */
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"

#include "KXFramework/ControlBase/Looks/LookStorage.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"

namespace KX {
namespace {

ValueTable<LLookDescriptorBase>& LookDescriptorTable()
{
    // Built on first use, so code that runs during static initialisation of other units can
    // already reach it.
    static ValueTable<LLookDescriptorBase> table;
    return table;
}

auto LookAtMost = [](const LLookDescriptorBase& entry, const LLookDescriptorBase& key) { return entry.IsAtMost(key); };
// The name is left out, so a request for an anonymous look can be met by a named look of the same
// values.
auto EqualValues = [](const LLookDescriptorBase& entry, const LLookDescriptorBase& key) {
    return entry.HasEqualValues(&key);
};

} // namespace

LLookDescriptorBase::LLookDescriptorBase(const WideString& name, const ConstRCPtr<LDockedPart>& clientPart,
    const ConstRCPtr<LNonClientList>& nonClientList, const ConstRCPtr<LLookTextDescriptor>& text)
    : m_name(name), m_clientPart(clientPart), m_nonClientList(nonClientList), m_text(text)
{
}

ConstRCPtr<LLookDescriptorBase> LLookDescriptorBase::Create(const WideString& name,
    const ConstRCPtr<LDockedPart>& clientPart, const ConstRCPtr<LNonClientList>& nonClientList,
    const ConstRCPtr<LLookTextDescriptor>& text)
{
    // Only this check separates the two named creators; all the other rules are in the shared one
    // below.
    if (!clientPart)
        return {};
    return CreateAllowingNoClientPart(name, clientPart, nonClientList, text);
}

ConstRCPtr<LLookDescriptorBase> LLookDescriptorBase::CreateAllowingNoClientPart(const WideString& name,
    const ConstRCPtr<LDockedPart>& clientPart, const ConstRCPtr<LNonClientList>& nonClientList,
    const ConstRCPtr<LLookTextDescriptor>& text)
{
    // An empty name and "*" names belong to anonymous looks, so they are refused before a
    // candidate is built.
    if (name.IsEmpty() || IsAnonymousEntryName(name))
        return {};
    RCPtr<LLookDescriptorBase> candidate(new LLookDescriptorBase(name, clientPart, nonClientList, text));
    return InternNamed(LookDescriptorTable(), candidate, LookAtMost, EqualValues);
}

ConstRCPtr<LLookDescriptorBase> LLookDescriptorBase::GetAnonymousLook(const ConstRCPtr<LDockedPart>& clientPart,
    const ConstRCPtr<LNonClientList>& nonClientList, const ConstRCPtr<LLookTextDescriptor>& text)
{
    if (!clientPart)
        return {};
    // The name stays empty here because an anonymous name is made from the look's text.
    RCPtr<LLookDescriptorBase> candidate(new LLookDescriptorBase(WideString(), clientPart, nonClientList, text));
    return InternAnonymous(LookDescriptorTable(), candidate, LookAtMost, EqualValues);
}

ConstRCPtr<LLookDescriptorBase> LLookDescriptorBase::GetNamedLook(const WideString& name, bool askStorage)
{
    // The table wins over the storage, which is not asked when the table knows the name.
    if (ConstRCPtr<LLookDescriptorBase> found = LookDescriptorTable().FindByName(name))
        return found;
    const ILookStorage* storage = askStorage ? CurrentLookStorage() : nullptr;
    return storage ? ConstRCPtr<LLookDescriptorBase>(storage->GetLook(name)) : ConstRCPtr<LLookDescriptorBase>();
}

uint32_t LLookDescriptorBase::GetLookNames(StringArrayT<char16_t, char>& names, bool includeAnonymous)
{
    const ILookStorage* storage = CurrentLookStorage();
    return GatherNames(LookDescriptorTable(), names, includeAnonymous,
        storage ? storage->GetLookNames() : StringArrayT<char16_t, char>());
}

HRESULT LLookDescriptorBase::Rename(const WideString& oldName, const WideString& newName)
{
    // The names gathered here include the storage's, so a new name that only the skin folder uses
    // counts as taken. The old name is looked up without the storage, so only looks in the table
    // can be renamed.
    StringArrayT<char16_t, char> names;
    GetLookNames(names, false);
    return RenameEntry<LLookDescriptorBase>(LookDescriptorTable(), names, oldName, newName,
        [](const WideString& name) { return GetNamedLook(name, false); });
}

bool LLookDescriptorBase::HasEqualValues(const LLookDescriptorBase* other) const
{
    return other && EqualPresent(m_clientPart, other->m_clientPart)
        && EqualPresent(m_nonClientList, other->m_nonClientList) && EqualPresent(m_text, other->m_text);
}

bool LLookDescriptorBase::operator<(const LLookDescriptorBase* other) const
{
    if (!other)
        return false;
    // Each later value is compared only while all earlier ones tie.
    int order = ComparePresent(m_clientPart, other->m_clientPart, &LDockedPart::operator<, &LDockedPart::IsEqual);
    if (order == 0)
        order = ComparePresent(m_nonClientList, other->m_nonClientList, &LNonClientList::operator<,
            &LNonClientList::IsEqual);
    if (order == 0)
        order = ComparePresent(m_text, other->m_text, &LLookTextDescriptor::IsLess, &LLookTextDescriptor::IsEqual);
    // Only -1 means less; any other nonzero result means that this look does not come first.
    if (order != 0)
        return order == -1;
    return m_name.Compare(other->m_name, true) < 0;
}

bool LLookDescriptorBase::IsAtMost(const LLookDescriptorBase& other) const
{
    // operator< is false for two identical looks, so equality is tested separately. With equal
    // values, "A" is at most "B" through the name comparison, while "B" is not at most "A".
    return (HasEqualValues(&other) && m_name == other.m_name) || *this < &other;
}

WideString LLookDescriptorBase::ToString() const
{
    // The separators belong to the optional parts: without a client part, a list named "Frame"
    // alone gives ":Frame".
    WideString text = m_clientPart ? m_clientPart->ToString() : WideString();
    if (m_nonClientList)
        text += WideString(u":") + m_nonClientList->GetName();
    if (m_text)
        text += WideString(u":") + m_text->ToString();
    return text;
}

HRESULT LLookDescriptorBase::ReleaseInternalReferences()
{
    // The look leaves the table before the release is reported, so the table no longer offers it.
    LookDescriptorTable().Remove(this);
    return ReportInternalRelease(*this);
}

} // namespace KX
