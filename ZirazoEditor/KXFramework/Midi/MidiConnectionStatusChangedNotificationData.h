#pragma once
// The payload of the port status notifications: which port, its device name, 1 connected or 0 not.

#include "KXFramework/ObjectBase/RCPtr.h"

#include <string>

namespace KX {

class LMidiConnectionStatusChangedNotificationData : public virtual LRefCountedObject {
public:
    static RCPtr<LMidiConnectionStatusChangedNotificationData> Create(const LRefCountedObject* port,
                                                                      const std::u16string& portName, int32_t status)
    {
        return RCPtr<LMidiConnectionStatusChangedNotificationData>(
            new LMidiConnectionStatusChangedNotificationData(port, portName, status));
    }

    // Identifies the port; not counted, so never followed once the port may be gone.
    const LRefCountedObject* GetPort() const { return m_port; }
    const std::u16string& GetPortName() const { return m_portName; }
    int32_t GetStatus() const { return m_status; }

private:
    LMidiConnectionStatusChangedNotificationData(const LRefCountedObject* port, const std::u16string& portName,
                                                 int32_t status)
        : m_port(port), m_portName(portName), m_status(status)
    {
    }

    const LRefCountedObject* m_port;
    std::u16string m_portName;
    int32_t m_status;
};

} // namespace KX
