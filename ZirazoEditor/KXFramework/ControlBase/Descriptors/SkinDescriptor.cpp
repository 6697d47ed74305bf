/*
 * Holds the looks and sub-controls of a skin and finds skins among the live ones. The constructor
 * interns the skin's identifier and enters the object in a shared registry, which Find and
 * GetSkinNames scan; ReleaseInternalReferences takes it out again. Names are read through the
 * identifier, so replacing that renames the skin without touching the registry. Duplicate copies
 * the look entries but passes on the sub-control list itself, so a later SetSubControls on either
 * skin changes both.
 */
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"

#include <algorithm>
#include <set>

namespace KX {

namespace {
LiveRegistry<LSkinDescriptor>& SkinRegistry()
{
    static LiveRegistry<LSkinDescriptor> registry;
    return registry;
}
} // namespace

const LiveRegistry<LSkinDescriptor>& GlobalSkinDescriptors()
{
    return SkinRegistry();
}

LSkinDescriptor::LSkinDescriptor(const WideString& skinName, const WideString& className,
    const RCPtr<LControlIdentifier>& controlIdentifier)
    : m_skinIdentifier(LSkinIdentifier::Intern(className, skinName)), m_controlIdentifier(controlIdentifier),
      m_subControls(SubControlList::Create())
{
    SkinRegistry().Add(this);
}

LSkinDescriptor::~LSkinDescriptor() = default;

HRESULT LSkinDescriptor::ReleaseInternalReferences()
{
    // The skin leaves the registry here and not in the destructor, which does nothing of its own.
    SkinRegistry().Remove(this);
    return ReportInternalRelease(*this);
}

const WideString& LSkinDescriptor::GetSkinName() const noexcept
{
    return m_skinIdentifier->GetSkinName();
}

const WideString& LSkinDescriptor::GetClassName() const noexcept
{
    return m_skinIdentifier->GetClassName();
}

RCPtr<LSkinDescriptor> LSkinDescriptor::Duplicate(const WideString& skinName, bool withoutOverrides) const
{
    // The constructor registers the copy as well, so from here on Find and GetSkinNames can meet
    // it.
    RCPtr<LSkinDescriptor> copy(
        new LSkinDescriptor(skinName.IsEmpty() ? GetSkinName() : skinName, GetClassName(), m_controlIdentifier));
    // Made at its full length: the list's buffer grows by one slot at a time, so adding the
    // entries one by one would move the whole list for each.
    RCPtr<LookList> looks = LookList::Create(m_lookList ? m_lookList->GetCount() : 0);
    // Without an own list, looks has length 0 and m_lookList is not dereferenced; the copy then
    // holds an empty list instead of null.
    for (uint32_t index = 0; index < looks->GetCount(); ++index) {
        const RCPtr<LLookDescriptor>& entry = *m_lookList->GetAt(index);
        // A null entry stays a null slot, so the other looks keep their indexes.
        if (entry)
            *looks->GetAt(index) = entry->Duplicate(withoutOverrides);
    }
    copy->m_lookList = looks;
    copy->m_subControls = m_subControls;
    // The suffixes name the variant's file: a copy of the skin is the same variant.
    copy->m_suffixes = m_suffixes;
    return copy;
}

HRESULT LSkinDescriptor::SetControlIdentifier(const RCPtr<LControlIdentifier>& identifier)
{
    if (!identifier)
        return E_INVALIDARG;
    m_controlIdentifier = identifier;
    return S_OK;
}

HRESULT LSkinDescriptor::SetSubControls(const IArray<RCPtr<LControlDescriptor>>& descriptors)
{
    // The source must be a different list, because it is read after this one has been emptied. To
    // give only this skin other sub-controls, use SetSubControlList, which swaps the pointer.
    m_subControls->RemoveAll();
    for (uint32_t index = 0; index < descriptors.GetCount(); ++index)
        m_subControls->Add(*descriptors.GetAt(index));
    return S_OK;
}

HRESULT LSkinDescriptor::CopyLookOverrides(const ConstRCPtr<LookList>& lookList)
{
    if (!lookList)
        return E_INVALIDARG;
    // With six own entries and three given, 0 and 2 take the given overrides, 4 is cleared and the
    // odd ones stay as they are. A null entry in the given list clears too, and without an own
    // list nothing happens.
    for (uint32_t index = 0; m_lookList && index < m_lookList->GetCount(); index += 2) {
        const RCPtr<LLookDescriptor>& entry = *m_lookList->GetAt(index);
        if (!entry)
            continue;
        if (index < lookList->GetCount() && *lookList->GetAt(index)) {
            const LLookDescriptor& from = **lookList->GetAt(index);
            entry->SetOverrides(from.GetClientPartOverride(), from.GetNonClientListOverride(), from.GetTextOverride());
        } else {
            entry->SetOverrides(nullptr, nullptr, nullptr);
        }
    }
    return S_OK;
}

int32_t LSkinDescriptor::FindSubControlIndex(const WideString& controlName) const
{
    // Counting down finds the last match first. The test comes before the decrement takes effect,
    // so the unsigned index runs 2, 1, 0 for three entries and an empty list ends at once.
    for (uint32_t index = m_subControls->GetCount(); index-- > 0;)
        if ((*m_subControls->GetAt(index))->GetControlName() == controlName)
            return static_cast<int32_t>(index);
    return -1;
}

HRESULT LSkinDescriptor::GetMaxOrders(MaxOrders& orders) const
{
    orders = MaxOrders();
    bool first = true;
    for (uint32_t index = 0; index < m_subControls->GetCount(); ++index) {
        const RCPtr<LLayoutDescriptor>& layout = (*m_subControls->GetAt(index))->GetLayout();
        if (!layout)
            continue;
        // The first layout sets the values instead of competing with the initial 0, so z-orders -5
        // and -2 give -2. Sub-controls without a layout are passed over; if none has one, all
        // three stay 0.
        orders.layoutOrder = first ? layout->layoutOrder : std::max(orders.layoutOrder, layout->layoutOrder);
        orders.tabStop = first ? layout->tabStop : std::max(orders.tabStop, layout->tabStop);
        orders.zOrder = first ? layout->zOrder : std::max(orders.zOrder, layout->zOrder);
        first = false;
    }
    // Negative tab stops mean no tab stop, so the result is raised to at least 0: -1 and -3 give
    // 0.
    orders.tabStop = std::max(orders.tabStop, 0);
    return S_OK;
}

void LSkinDescriptor::SetSkinIdentifier(const RCPtr<LSkinIdentifier>& identifier)
{
    // Null is ignored, since the name getters dereference the identifier unchecked.
    if (identifier)
        m_skinIdentifier = identifier;
}

RCPtr<LSkinDescriptor> LSkinDescriptor::Find(const LSkinIdentifier* skinIdentifier)
{
    const LiveRegistry<LSkinDescriptor>& registry = SkinRegistry();
    // Compares addresses, not names, so the caller has to pass an identifier obtained from Intern.
    // Several skins may share one; the oldest wins.
    for (uint32_t index = 0; index < registry.GetCount(); ++index)
        if (registry.Entry(index)->m_skinIdentifier.Get() == skinIdentifier)
            return registry.Entry(index);
    return RCPtr<LSkinDescriptor>();
}

uint32_t LSkinDescriptor::GetSkinNames(const WideString& className, StringArrayT<char16_t, char>& names)
{
    // The set both drops repeated names, which duplicates of a skin produce, and sorts them.
    std::set<WideString> distinct;
    const LiveRegistry<LSkinDescriptor>& registry = SkinRegistry();
    for (uint32_t index = 0; index < registry.GetCount(); ++index)
        if (registry.Entry(index)->GetClassName() == className)
            distinct.insert(registry.Entry(index)->GetSkinName());
    names.RemoveAll();
    for (const WideString& name : distinct)
        names.Add(name);
    return names.GetCount();
}

RCPtr<LSkinDescriptor> MakeSkinDescriptor(const WideString& skinName, const WideString& className,
    const WideString& ownerClassName, const WideString& ownerSkinName, const WideString& controlName)
{
    RCPtr<LControlIdentifier> identifier;
    // An empty control name makes Intern return null, so the skin is then bound to no control even
    // though an owner skin is given. The owner class may be empty.
    if (!ownerSkinName.IsEmpty())
        identifier = LControlIdentifier::Intern(ownerClassName, ownerSkinName, controlName);
    return RCPtr<LSkinDescriptor>(new LSkinDescriptor(skinName, className, identifier));
}

} // namespace KX
