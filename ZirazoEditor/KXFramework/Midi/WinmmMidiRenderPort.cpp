/*
 * Opens, reopens and closes one MIDI output device and signals when a long message has been
 * played. Open turns the requested name into a device number and gives the driver this object's
 * address, which MidiOutProc uses to turn the completion light green. The handle is null while no
 * device is open.
 */
#include "KXFramework/Midi/WinmmMidiRenderPort.h"

#include "KXFramework/Midi/MidiDeviceResolution.h"
#include "KXFramework/Midi/WinmmMidiComm.h"

namespace KX {

namespace Mm = Platform::MidiResult;

RCPtr<LWinmmMidiRenderPort> LWinmmMidiRenderPort::Create(const std::u16string& requestedName,
                                                         const RCPtr<LWinmmMidiComm>& service)
{
    if (requestedName.empty() || !service)
        return nullptr;
    return RCPtr<LWinmmMidiRenderPort>(new LWinmmMidiRenderPort(requestedName, service));
}

LWinmmMidiRenderPort::LWinmmMidiRenderPort(const std::u16string& requestedName, const RCPtr<LWinmmMidiComm>& service)
    : m_requestedName(requestedName), m_service(service)
{
    // Starts green, so that the first send does not wait for a message that was never sent.
    m_completion.SetGreen();
}

LWinmmMidiRenderPort::~LWinmmMidiRenderPort()
{
    // The driver holds this object's address for its callback, so the device must be closed before
    // the object goes.
    CloseDevice();
}

void LWinmmMidiRenderPort::OnLastExternalRelease()
{
    m_service->RemoveRenderPort(this);
}

HRESULT LWinmmMidiRenderPort::GetDeviceNames(MidiPortNameList& names)
{
    return GetNumberedMidiDeviceNames(Platform::MidiOutGetNumDevs(), &Platform::MidiOutGetDevCaps, names);
}

bool LWinmmMidiRenderPort::IsDeviceAvailable() const
{
    Platform::MidiDeviceCaps caps;
    // Asks through the open handle and not by device number, since numbers can shift when devices
    // come and go.
    return m_handle && Platform::MidiOutGetDevCaps(m_handle, caps) == Mm::NoError;
}

void LWinmmMidiRenderPort::CloseDevice()
{
    if (!m_handle)
        return;
    // Withdraws a message a stalled device still holds, so that the close is not refused.
    Platform::MidiOutReset(m_handle);
    Platform::MidiOutClose(m_handle);
    m_handle = nullptr;
}

uint32_t LWinmmMidiRenderPort::Open()
{
    // Gives up the old device first, which lets the service call Open again on a port it already
    // lists.
    CloseDevice();
    MidiPortNameList devices;
    ReadMidiDeviceNames(Platform::MidiOutGetNumDevs(), &Platform::MidiOutGetDevCaps, devices);
    const int id = ResolveMidiDevice(devices, m_requestedName, m_deviceName);
    if (id < 0)
        return kMidiNoMatchingDevice;
    const uint32_t result = Platform::MidiOutOpen(&m_handle, static_cast<uint32_t>(id), &LWinmmMidiRenderPort::MidiOutProc,
                                                  reinterpret_cast<uintptr_t>(this), Platform::MidiOpenFlag::CallbackFunction);
    if (result != Mm::NoError)
        CloseDevice();
    return result;
}

void LWinmmMidiRenderPort::MidiOutProc(Platform::MidiOutHandle, uint32_t message, uintptr_t instance, uintptr_t,
                                       uintptr_t)
{
    // The driver also calls this when the device opens and closes; those messages must not touch
    // the light.
    if (instance && message == Platform::MidiMsg::OutDone)
        reinterpret_cast<LWinmmMidiRenderPort*>(instance)->SetCompletionGreen();
}

} // namespace KX
