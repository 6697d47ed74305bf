/*
 * Keeps the counts that decide when a shared object dies. Release finds the moment when a single
 * reference beyond the internal ones is left, retires the object, lets it drop its internal
 * references, and only then takes off its own count, deleting at zero. Registering, unregistering,
 * registry lookups and retiring all take the object's lock, so a lookup either gets its reference
 * first or is refused.
 */
#include "KXFramework/ObjectBase/RefCountedObject.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Mutex.h"

#include <new>

namespace KX {

LRefCountedObject::~LRefCountedObject() { delete m_objectMutex.load(); }

void LRefCountedObject::Undo()
{
    ThrowLogicErrorText("Logic Error : Undo() not implemented for RefCountedObject"
        KX_ERROR_TAIL("KX::LRefCountedObject::Undo", "ZirazoEditor/KXFramework/ObjectBase/RefCountedObject"));
}

bool LRefCountedObject::IsSameObject(const LRefCountedObject* other) const { return other == this; }

int32_t LRefCountedObject::AddRef() { return m_references.fetch_add(1) + 1; }

int32_t LRefCountedObject::Release()
{
    int32_t expected = 0;
    // With 3 references of which 2 are internal, 3 - 2 = 1, so this is the last outside one.
    // Releases nested inside the run find m_finalizing already 1 and just count down.
    if (ExternalReferences() == 1 && m_finalizing.compare_exchange_strong(expected, 1))
        RunLastExternalRelease();
    const int32_t remaining = m_references.fetch_sub(1) - 1;
    if (remaining == 0)
        delete this;
    return remaining;
}

void LRefCountedObject::RunLastExternalRelease()
{
    // RetireIfStillLast skips its recount when no registry holds the object, so the count is
    // checked again here.
    if (!RetireIfStillLast() || ExternalReferences() != 1) {
        EndFinalizing();
        return;
    }
    if (HasRegistryHold())
        OnLastExternalRelease();
    // Read after the hook above, which may have changed the internal count.
    if (m_internalReferences.load() > 0)
        ReleaseInternalReferences();
    // A survivor (internal references left) must run the protocol again at its next last release.
    if (m_references.load() != 1)
        EndFinalizing();
}

// Under the object lock, so a registry lookup cannot hand out a reference once this is decided.
bool LRefCountedObject::RetireIfStillLast()
{
    Mutex* mutex = m_objectMutex.load();
    if (!mutex)
        return true;
    MutexGuard guard(mutex);
    if (!m_hasRegistryReference.load())
        return true;
    if (ExternalReferences() != 1)
        return false;
    m_released.store(1);
    return true;
}

void LRefCountedObject::EndFinalizing()
{
    int32_t expected = 1;
    m_finalizing.compare_exchange_strong(expected, 0);
}

HRESULT LRefCountedObject::ReleaseInternalReferences()
{
    return m_internalReferences.load() == 0 && m_references.load() == 1 ? S_OK : E_FAIL;
}

// Copy on write in ConstRCPtr ends here when an unshareable object gains a second holder, so a
// class using SetUnshareable(true) must override this.
ConstRCPtr<LRefCountedObject> LRefCountedObject::CreateCopy() const
{
    ThrowLogicError(std::string("Logic Error : ") + "CreateCopy() not implemented for RefCountedObject"
        + KX_ERROR_TAIL("KX::LRefCountedObject::CreateCopy", "ZirazoEditor/KXFramework/ObjectBase/RefCountedObject"));
}

void LRefCountedObject::OnLastExternalRelease() {}

void LRefCountedObject::SetUnshareable(bool unshareable)
{
    // Existing holders would go on sharing the object, so it can be marked only while at most one
    // reference exists.
    if (unshareable && m_references.load() > 1)
        ThrowRuntimeError("Runtime Error"
            KX_ERROR_TAIL("KX::LRefCountedObject::SetUnshareable", "ZirazoEditor/KXFramework/ObjectBase/RefCountedObject"));
    m_shareable.store(!unshareable);
}

Mutex* LRefCountedObject::GetObjectMutex()
{
    Mutex* current = m_objectMutex.load();
    if (current)
        return current;
    Mutex* created = new (std::nothrow) Mutex;
    // On failure the exchange writes the installed lock into current, which is returned below.
    if (m_objectMutex.compare_exchange_strong(current, created))
        return created;
    delete created; // another thread installed its lock first
    return current;
}

void LRefCountedObject::AddRegistryReference()
{
    MutexGuard guard(GetObjectMutex());
    // The flag's old value makes repeated registration count only once.
    if (!m_hasRegistryReference.exchange(true))
        IncrementInternalReferences();
}

void LRefCountedObject::RemoveRegistryReference()
{
    MutexGuard guard(GetObjectMutex());
    if (m_hasRegistryReference.exchange(false))
        DecrementInternalReferences();
}

bool LRefCountedObject::TryAddRefFromRegistry()
{
    MutexGuard guard(GetObjectMutex());
    if (!m_objectMutex.load() || !m_hasRegistryReference.load() || m_released.load() != 0)
        return false;
    AddRef();
    return true;
}

} // namespace KX
