#pragma once
// The intrusive base of every shared object. Besides the reference count it keeps a count of the
// "internal" references that the object's own structures hold back to it (registrations,
// back-pointers of children, a registry's pointer): when the last reference from outside goes,
// Release asks the object to drop those, so cycles through them cannot keep it alive.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/Stringable.h"

#include <atomic>

namespace KX {

class Mutex;
class LRefCountedObject;
template <class T, class P = T*>
class ConstRCPtr;

class LRefCountedObject : public IUndoable {
public:
    LRefCountedObject() = default;
    // A copy is a new object: the counts, flags and lock of the original are never copied.
    LRefCountedObject(const LRefCountedObject&) noexcept {}
    LRefCountedObject& operator=(const LRefCountedObject&) noexcept { return *this; }

    void Undo() override;
    virtual bool IsSameObject(const LRefCountedObject* other) const;
    virtual int32_t AddRef();
    // Drops one reference; the last one destroys the object. Returns the count after the drop.
    virtual int32_t Release();
    // Overrides drop the internal references the object's structures hold.
    virtual HRESULT ReleaseInternalReferences();
    // An independent copy holding one reference; needed by classes that can be made unshareable.
    virtual ConstRCPtr<LRefCountedObject> CreateCopy() const;
    // Called when the last outside reference goes while a registry holds the object.
    virtual void OnLastExternalRelease();

    // An unshareable object is copied when a second counted pointer takes it (copy on write).
    void SetUnshareable(bool unshareable);
    Mutex* GetObjectMutex();
    void AddRegistryReference();
    void RemoveRegistryReference();
    // Adds a reference for the registry's caller unless the object has been retired.
    bool TryAddRefFromRegistry();
    void IncrementInternalReferences() { m_internalReferences.fetch_add(1); }
    void DecrementInternalReferences() { m_internalReferences.fetch_sub(1); }

    int32_t GetReferenceCount() const { return m_references.load(); }
    int32_t GetInternalReferenceCount() const { return m_internalReferences.load(); }
    bool IsShareable() const { return m_shareable.load(); }
    bool IsRetired() const { return m_released.load() != 0; }
    bool IsFinalizing() const { return m_finalizing.load() != 0; }

protected:
    virtual ~LRefCountedObject();

private:
    int32_t ExternalReferences() const { return m_references.load() - m_internalReferences.load(); }
    bool HasRegistryHold() const { return m_objectMutex.load() && m_hasRegistryReference.load(); }
    void RunLastExternalRelease();
    bool RetireIfStillLast();
    void EndFinalizing();

    std::atomic<int32_t> m_references{0};
    std::atomic<int32_t> m_internalReferences{0};
    std::atomic<int32_t> m_released{0};
    std::atomic<int32_t> m_finalizing{0};
    // Both flags are read from any thread that stores or releases the object, hence atomic.
    std::atomic<bool> m_shareable{true};
    std::atomic<bool> m_hasRegistryReference{false};
    std::atomic<Mutex*> m_objectMutex{nullptr};
};

} // namespace KX
