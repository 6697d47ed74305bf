#pragma once
// Where the looks find the named parts, non-client lists and looks that their own tables lack:
// a skin storage, which lies above them (the control factory is one), told by a host (the
// application, whose current factory it is). The control layer installs the application as the
// host while it lives; without a host the looks know only what their tables hold.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LLookDescriptorBase;
class LNonClientList;
class LVisualPartDescriptor;

class ILookStorage {
public:
    // The component of that name from the skin folder; null when there is none.
    virtual ConstRCPtr<LVisualPartDescriptor> GetPart(const StringT<char16_t, char>& name) const = 0;
    virtual ConstRCPtr<LNonClientList> GetNonClientList(const StringT<char16_t, char>& name) const = 0;
    virtual ConstRCPtr<LLookDescriptorBase> GetLook(const StringT<char16_t, char>& name) const = 0;
    // The names of the skin folder's components.
    virtual StringArrayT<char16_t, char> GetPartNames() const = 0;
    virtual StringArrayT<char16_t, char> GetNonClientListNames() const = 0;
    virtual StringArrayT<char16_t, char> GetLookNames() const = 0;

protected:
    ~ILookStorage() = default;
};

class ILookStorageHost {
public:
    // The storage that answers now; null while there is none.
    virtual const ILookStorage* GetLookStorage() const = 0;

protected:
    ~ILookStorageHost() = default;
};

void SetLookStorageHost(const ILookStorageHost* host) noexcept;
// The installed host's storage; null without a host or while it has none.
const ILookStorage* CurrentLookStorage();

} // namespace KX
