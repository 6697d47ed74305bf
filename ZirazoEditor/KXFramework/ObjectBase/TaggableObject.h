#pragma once
// A counted object that may carry a counted tag (null when untagged).

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LTaggableObject : public virtual LRefCountedObject {
public:
    const RCPtr<LRefCountedObject>& GetTag() const { return m_tag; }
    void SetTag(const RCPtr<LRefCountedObject>& tag) { m_tag = tag; }

protected:
    ~LTaggableObject() override = default;

private:
    RCPtr<LRefCountedObject> m_tag;
};

} // namespace KX
