#pragma once
// KX::LSkinDescriptor: one skin of a control class, bound to the control that uses this
// instance: the looks of the class's visual states and the sub-controls a control of that class
// contains. Duplicates share the sub-control list.

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LControlDescriptor;
class LControlIdentifier;
class LSkinIdentifier;
class LSkinDescriptor;
template <class T>
class LiveRegistry;

using SubControlList = LRCPtrArray<LControlDescriptor>;

// Every live skin descriptor, oldest first.
const LiveRegistry<LSkinDescriptor>& GlobalSkinDescriptors();

struct MaxOrders {
    int32_t layoutOrder{0};
    int32_t tabStop{0};
    int32_t zOrder{0};
};

class LSkinDescriptor : public virtual LRefCountedObject {
public:
    LSkinDescriptor(const StringT<char16_t, char>& skinName, const StringT<char16_t, char>& className,
        const RCPtr<LControlIdentifier>& controlIdentifier);

    // skinName empty: keep the own. The look entries are duplicated, the sub-control list shared.
    RCPtr<LSkinDescriptor> Duplicate(const StringT<char16_t, char>& skinName, bool withoutOverrides) const;
    // E_INVALIDARG for null.
    HRESULT SetControlIdentifier(const RCPtr<LControlIdentifier>& identifier);
    void SetLookList(const RCPtr<LookList>& lookList) { m_lookList = lookList; }
    // Empties the (shared) sub-control list and appends the given descriptors in order.
    HRESULT SetSubControls(const IArray<RCPtr<LControlDescriptor>>& descriptors);
    void SetSubControlList(const RCPtr<SubControlList>& list) { m_subControls = list; }
    // Every second entry (0, 2, 4, ...) takes the overrides of the entry at the same index of the
    // given list, nulls where it is shorter. E_INVALIDARG for null.
    HRESULT CopyLookOverrides(const ConstRCPtr<LookList>& lookList);
    // The last sub-control of that name, or -1; a sub-control without identifier has the empty name.
    int32_t FindSubControlIndex(const StringT<char16_t, char>& controlName) const;
    HRESULT GetMaxOrders(MaxOrders& orders) const;
    // Re-files the skin (renaming); every descriptor sharing this object sees it.
    void SetSkinIdentifier(const RCPtr<LSkinIdentifier>& identifier);

    // The first live skin descriptor holding that very identifier.
    static RCPtr<LSkinDescriptor> Find(const LSkinIdentifier* skinIdentifier);
    // The distinct skin names of the live skin descriptors of that class, in code-unit order.
    static uint32_t GetSkinNames(const StringT<char16_t, char>& className, StringArrayT<char16_t, char>& names);

    const RCPtr<LSkinIdentifier>& GetSkinIdentifier() const noexcept { return m_skinIdentifier; }
    const StringT<char16_t, char>& GetSkinName() const noexcept;
    const StringT<char16_t, char>& GetClassName() const noexcept;
    const RCPtr<LControlIdentifier>& GetControlIdentifier() const noexcept { return m_controlIdentifier; }
    const RCPtr<LookList>& GetLookList() const noexcept { return m_lookList; }
    const RCPtr<SubControlList>& GetSubControls() const noexcept { return m_subControls; }
    bool IsStoredSeparately() const noexcept { return m_storedSeparately; }
    void SetStoredSeparately(bool stored) { m_storedSeparately = stored; }
    const StringArrayT<char16_t, char>& GetSuffixes() const noexcept { return m_suffixes; }
    StringArrayT<char16_t, char>& GetSuffixes() noexcept { return m_suffixes; }

    HRESULT ReleaseInternalReferences() override;

protected:
    ~LSkinDescriptor() override;

private:
    RCPtr<LSkinIdentifier> m_skinIdentifier;
    RCPtr<LControlIdentifier> m_controlIdentifier;
    RCPtr<LookList> m_lookList;
    RCPtr<SubControlList> m_subControls;
    bool m_storedSeparately{false};
    StringArrayT<char16_t, char> m_suffixes;
};

// A skin descriptor bound to the control (owner class, owner skin, control name) when the owner
// skin name is not empty, else to no control.
RCPtr<LSkinDescriptor> MakeSkinDescriptor(const StringT<char16_t, char>& skinName,
    const StringT<char16_t, char>& className, const StringT<char16_t, char>& ownerClassName,
    const StringT<char16_t, char>& ownerSkinName, const StringT<char16_t, char>& controlName);

} // namespace KX
