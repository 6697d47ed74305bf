/*
 * Opens a MIDI input device by name and turns what the driver reports into captures queued with
 * the service. Short messages become a capture at once. SysEx data arrives in buffers that the
 * port lends to the driver, is gathered in m_pendingSysEx until the message is complete, and the
 * buffer is then queued again. Opening resolves and binds the device before the buffers are handed
 * over; closing takes them back before the handle is closed.
 */
#include "KXFramework/Midi/WinmmMidiCapturePort.h"

#include "KXFramework/Midi/MidiDeviceResolution.h"
#include "KXFramework/Midi/WinmmMidiComm.h"
#include "KXFramework/Platform/Midi/MidiLog.h"

namespace KX {

namespace Mm = Platform::MidiResult;
namespace Msg = Platform::MidiMsg;

// Gives the whole length with the status byte included: 3 for a note-on such as 0x90, 2 for a
// program change such as 0xC5, 1 for realtime bytes such as 0xF8 and for values below 0x80.
size_t MidiCaptureLength(uint8_t status)
{
    if (status >= 0x80 && status < 0xC0)
        return 3;
    if (status >= 0xC0 && status < 0xE0)
        return 2;
    if ((status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return 3;
    if (status == 0xF1 || status == 0xF3 || status == 0xF4 || status == 0xF5)
        return 2;
    return 1;
}

uint32_t LWinmmMidiCapturePort::SysExBuffer::Prepare(Platform::MidiInHandle handle)
{
    preparedWith = handle;
    header = {};
    header.data = data.data();
    header.bufferLength = kSysExBufferSize;
    // OnLongData gets just the header back from the driver and uses this address to tell which
    // buffer it belongs to.
    header.user = reinterpret_cast<uintptr_t>(this);
    return Platform::MidiInPrepareHeader(handle, &header);
}

uint32_t LWinmmMidiCapturePort::SysExBuffer::Requeue()
{
    if (!preparedWith)
        return 1;
    // A returned buffer still carries the Done mark and the old byte count; both are cleared
    // before the driver fills it again.
    header.flags &= ~Platform::MidiHeaderFlag::Done;
    header.bytesRecorded = 0;
    uint32_t result = Platform::MidiInPrepareHeader(preparedWith, &header);
    if (result == Mm::NoError)
        result = Platform::MidiInAddBuffer(preparedWith, &header);
    return result;
}

void LWinmmMidiCapturePort::SysExBuffer::Unprepare()
{
    if (preparedWith)
        Platform::MidiInUnprepareHeader(preparedWith, &header);
    // Without a handle, a later Requeue is refused and a second Unprepare does nothing.
    preparedWith = nullptr;
}

RCPtr<LWinmmMidiCapturePort> LWinmmMidiCapturePort::Create(const std::u16string& requestedName,
                                                           const RCPtr<LWinmmMidiComm>& service)
{
    if (requestedName.empty() || !service)
        return nullptr;
    return RCPtr<LWinmmMidiCapturePort>(new LWinmmMidiCapturePort(requestedName, service));
}

// The empty device name means not bound yet, so the first Open goes by the requested name. The
// string is shared and constant: binding puts a new one in its place.
LWinmmMidiCapturePort::LWinmmMidiCapturePort(const std::u16string& requestedName, const RCPtr<LWinmmMidiComm>& service)
    : m_service(service), m_requestedName(requestedName), m_deviceName(std::make_shared<const std::u16string>())
{
}

LWinmmMidiCapturePort::~LWinmmMidiCapturePort()
{
    // The driver holds this object's address as its callback instance, so the device is closed
    // before the members go.
    Close();
    m_pendingSysEx = nullptr;
}

void LWinmmMidiCapturePort::OnLastExternalRelease()
{
    // The service keeps the port in its container; once nobody outside holds it, the port has
    // itself taken out.
    m_service->RemoveCapturePort(this);
}

HRESULT LWinmmMidiCapturePort::GetDeviceNames(MidiPortNameList& names)
{
    return GetNumberedMidiDeviceNames(Platform::MidiInGetNumDevs(), &Platform::MidiInGetDevCaps, names);
}

bool LWinmmMidiCapturePort::IsDeviceAvailable() const
{
    Platform::MidiDeviceCaps caps;
    // Asks through the open handle, not by number, since device numbers can shift when devices
    // come and go. A closed port counts as unavailable.
    return m_handle && Platform::MidiInGetDevCaps(m_handle, caps) == Mm::NoError;
}

uint32_t LWinmmMidiCapturePort::Open()
{
    Close();
    std::u16string bound = *m_deviceName;
    MidiPortNameList devices;
    // The result is not needed: if a device cannot be read, those listed before it can still be
    // opened.
    ReadMidiDeviceNames(Platform::MidiInGetNumDevs(), &Platform::MidiInGetDevCaps, devices);
    const int id = ResolveMidiDevice(devices, m_requestedName, bound);
    if (id < 0)
        return kMidiNoMatchingDevice;
    // The binding is stored before the device is opened, so it stays even if opening fails, and
    // the next attempt looks for the same device.
    if (*m_deviceName != bound)
        m_deviceName = std::make_shared<const std::u16string>(bound);
    uint32_t result = Platform::MidiInOpen(&m_handle, static_cast<uint32_t>(id), &LWinmmMidiCapturePort::MidiInProc,
                                           reinterpret_cast<uintptr_t>(this),
                                           Platform::MidiOpenFlag::CallbackFunction | Platform::MidiOpenFlag::IoStatus);
    if (result != Mm::NoError) {
        m_handle = nullptr;
        return result;
    }
    // Reset before the buffers are queued, because OnLongData does not requeue while m_closing is
    // set, and leftovers of an earlier session must not mix with new data.
    m_closing = false;
    m_discardingSysEx = false;
    m_pendingSysEx = nullptr;
    result = m_handle ? PrepareBuffers() : 1;
    if (result != Mm::NoError)
        ShutDevice();
    return result;
}

uint32_t LWinmmMidiCapturePort::PrepareBuffers()
{
    for (SysExBuffer& buffer : m_buffers) {
        uint32_t result = buffer.Prepare(m_handle);
        if (result == Mm::NoError)
            result = buffer.Requeue();
        if (result != Mm::NoError) {
            UnprepareBuffers();
            return result;
        }
    }
    return Mm::NoError;
}

void LWinmmMidiCapturePort::UnprepareBuffers()
{
    for (SysExBuffer& buffer : m_buffers)
        buffer.Unprepare();
}

void LWinmmMidiCapturePort::Close()
{
    if (m_handle)
        ShutDevice();
}

// The closing flag goes up first, so the buffers the reset hands back are not added again.
void LWinmmMidiCapturePort::ShutDevice()
{
    if (!m_handle)
        return;
    m_closing = true;
    Platform::MidiInStop(m_handle);
    // The reset makes the driver give back the buffers it still holds. This has to come before
    // unpreparing, which fails for a queued buffer, and before closing, which fails while buffers
    // are outstanding.
    Platform::MidiInReset(m_handle);
    UnprepareBuffers();
    Platform::MidiInClose(m_handle);
    m_handle = nullptr;
}

void LWinmmMidiCapturePort::MidiInProc(Platform::MidiInHandle, uint32_t message, uintptr_t instance, uintptr_t param1,
                                       uintptr_t param2)
{
    // The instance value is the port address that Open passed to the driver.
    auto* port = reinterpret_cast<LWinmmMidiCapturePort*>(instance);
    if (!port)
        return;
    switch (message) {
    case Msg::InData:
    // With the IoStatus flag the driver may report short messages this way when input is not
    // handled fast enough; the parameters are the same as for InData.
    case Msg::InMoreData:
        port->OnShortMessage(param1, param2);
        break;
    case Msg::InLongData:
    case Msg::InLongError:
        port->OnLongData(reinterpret_cast<Platform::MidiHeader*>(param1), message == Msg::InLongError);
        break;
    default:
        break;
    }
}

RCPtr<LMidiCaptureNotificationData> LWinmmMidiCapturePort::NewCapture() const
{
    return LMidiCaptureNotificationData::Create(this, m_deviceName);
}

void LWinmmMidiCapturePort::Queue(const RCPtr<LMidiCaptureNotificationData>& capture)
{
    m_service->QueueCapture(capture);
}

void LWinmmMidiCapturePort::OnShortMessage(uintptr_t packed, uintptr_t milliseconds)
{
    // The status is in the lowest byte: 0x643C90 unpacks to 90 3C 64. For two-byte messages the
    // third byte is unpacked too but cut off by the length below.
    int8_t bytes[3] = {static_cast<int8_t>(packed), static_cast<int8_t>(packed >> 8), static_cast<int8_t>(packed >> 16)};
    RCPtr<LMidiCaptureNotificationData> capture = NewCapture();
    // The driver counts in 32-bit milliseconds: 1500 becomes 1.5 seconds.
    capture->SetTimeStamp(static_cast<double>(static_cast<uint32_t>(milliseconds)) / 1000.0);
    capture->Append(bytes, MidiCaptureLength(static_cast<uint8_t>(bytes[0])));
    Queue(capture);
}

void LWinmmMidiCapturePort::OnLongData(Platform::MidiHeader* header, bool error)
{
    if (!header)
        return;
    if (!error) {
        const uint32_t recorded = header->bytesRecorded;
        // A message is complete when the buffer came back partly filled or ends in F7. A dump that
        // fills one buffer and puts 10 bytes in the next is completed by the second. The recorded
        // > 0 test keeps the index from going below zero.
        const bool completes = recorded < header->bufferLength || (recorded > 0 && header->data[recorded - 1] == 0xF7);
        OnSysExData(reinterpret_cast<const int8_t*>(header->data), recorded, completes);
    } else {
        // The message was cut off: what was gathered of it must not prefix the next one, and
        // whatever follows is a message of its own, not the rest of this one.
        m_pendingSysEx = nullptr;
        m_discardingSysEx = false;
    }
    // During closing the buffers must stay with the port, or they could not be unprepared.
    if (m_closing || !m_handle)
        return;
    for (SysExBuffer& buffer : m_buffers) {
        if (reinterpret_cast<uintptr_t>(&buffer) == header->user) {
            buffer.Requeue();
            return;
        }
    }
}

// Works in three states: idle, gathering (m_pendingSysEx set) and dropping (m_discardingSysEx
// set). An F0 starts a message from any of them; other bytes extend the pending message or are
// dropped.
void LWinmmMidiCapturePort::OnSysExData(const int8_t* data, size_t length, bool completes)
{
    // Empty buffers, such as those a reset returns, change no state.
    if (length == 0)
        return;
    // The bytes are signed, so F0 is held as -16 and would not equal 0xF0 without the cast.
    const bool starts = static_cast<uint8_t>(data[0]) == 0xF0;
    // A new F0 ends the message being dropped as surely as its F7 would: a dump that follows a
    // message cut off past the length limit is taken whole.
    if (starts)
        m_discardingSysEx = false;
    if (m_discardingSysEx || (!m_pendingSysEx && !starts)) {
        // The rest of a dropped message, or bytes that start no message.
        m_discardingSysEx = !completes;
        return;
    }
    if (m_pendingSysEx && starts)
        m_pendingSysEx = nullptr; // a new message begins: the unfinished one is lost
    if (!m_pendingSysEx)
        m_pendingSysEx = NewCapture();
    // Checked before appending, so a message never grows past the limit; one of exactly that
    // length is accepted.
    if (m_pendingSysEx->GetCount() + length > kMaxSysExLength) {
        Platform::MidiLog("SysEx message on \"" + MidiUtf8FromWide(*m_deviceName) +
                          "\" longer than " + std::to_string(kMaxSysExLength) + " bytes dropped");
        m_pendingSysEx = nullptr;
        // If this was the last piece, nothing more of the message will follow and dropping need
        // not begin.
        m_discardingSysEx = !completes;
        return;
    }
    m_pendingSysEx->Append(data, length);
    if (completes) {
        Queue(m_pendingSysEx);
        // Letting go of the queued capture makes the next message start a new one instead of
        // adding to it.
        m_pendingSysEx = nullptr;
    }
}

} // namespace KX
