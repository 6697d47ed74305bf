#pragma once
// The least of the framework's notification system that the MIDI service needs, kept private to
// the MIDI folder until the framework's notifications are merged: interned identifiers, the
// notification, client pools with newest-first delivery, and a center's queue to post to.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Mutex.h"

#include <memory>
#include <vector>

namespace KX {

using MidiNotificationId = const char*;

// The same pointer for the same text; null for a null name.
MidiNotificationId InternMidiNotificationName(const char* name);

class LMidiNotification : public virtual LRefCountedObject {
public:
    static RCPtr<LMidiNotification> Create(const char* name, const RCPtr<LRefCountedObject>& payload);

    MidiNotificationId GetId() const { return m_id; }
    const RCPtr<LRefCountedObject>& GetPayload() const { return m_payload; }
    bool IsPosted() const { return m_posted; }
    void SetPosted(bool posted) { m_posted = posted; }

private:
    LMidiNotification(MidiNotificationId id, const RCPtr<LRefCountedObject>& payload) : m_id(id), m_payload(payload) {}

    MidiNotificationId m_id;
    RCPtr<LRefCountedObject> m_payload;
    bool m_posted{false};
};

class IMidiNotificationReceiver {
public:
    virtual ~IMidiNotificationReceiver() = default;
    virtual void ReceiveNotification(LMidiNotification& notification) = 0;
};

// A center's queue, drained later on the thread that owns it.
class LMidiNotificationCenter : public virtual LRefCountedObject {
public:
    virtual HRESULT PostNotification(const RCPtr<LMidiNotification>& notification) = 0;
};

// The receivers registered for one identifier, oldest first.
class MidiClientPool {
public:
    Mutex& GetLock() const { return m_lock; }
    size_t GetCount() const { return m_clients.size(); } // under GetLock
    IMidiNotificationReceiver* GetAt(size_t index) const { return m_clients[index]; }
    // Delivers to the client at index; returns the index reached (lower when clients went meanwhile).
    size_t DispatchToClientAt(size_t index, LMidiNotification& notification);

    void Add(IMidiNotificationReceiver* receiver);
    bool Remove(IMidiNotificationReceiver* receiver);

private:
    mutable Mutex m_lock;
    std::vector<IMidiNotificationReceiver*> m_clients;
};

class LMidiNotificationDistributor : public virtual LRefCountedObject {
public:
    // The receiver stays registered until removed; it must be removed before it goes.
    MidiNotificationId RegisterNotification(IMidiNotificationReceiver* receiver, const char* name);
    bool RemoveRegistration(IMidiNotificationReceiver* receiver, const char* name);
    HRESULT SendNotification(const RCPtr<LMidiNotification>& notification);
    MidiClientPool* FindClientPool(MidiNotificationId id) const;

private:
    struct PoolEntry {
        MidiNotificationId id;
        std::unique_ptr<MidiClientPool> pool;
    };
    mutable Mutex m_lock;
    std::vector<PoolEntry> m_pools;
};

} // namespace KX
