#pragma once
// KX::LTaggableConstWrapper: a taggable list entry that holds one constant counted reference to
// any counted object. It adds nothing but its text, which is the held object's text (empty when
// it holds none), so a list of wrapped bitmaps reads as the bitmaps' names.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/TaggableObject.h"

namespace KX {

class LTaggableConstWrapper : public LTaggableObject {
public:
    // A wrapper around the object, with no tag.
    static RCPtr<LTaggableConstWrapper> Create(const ConstRCPtr<LRefCountedObject>& object);

    const ConstRCPtr<LRefCountedObject>& GetObject() const noexcept { return m_object; }
    StringT<char16_t, char> ToString() const override;

protected:
    ~LTaggableConstWrapper() override = default;

private:
    explicit LTaggableConstWrapper(const ConstRCPtr<LRefCountedObject>& object) : m_object(object) {}
    ConstRCPtr<LRefCountedObject> m_object;
};

} // namespace KX
