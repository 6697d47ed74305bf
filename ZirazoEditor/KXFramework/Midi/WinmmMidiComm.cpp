/*
 * Opens MIDI ports by device name, reuses the ones already open, tells listeners when a device
 * goes or comes back, and sends bytes to output ports. Callers share one service, held in
 * CurrentService and handed out by Create. OpenPort matches the name against the devices present
 * now, then looks through its list of ports, and creates a new one only when no listed port
 * answers to the name. A refresh goes through the same OpenPort, so a port whose device returns is
 * opened again in place. A send blocks until a long message is played or the wait runs out.
 */
#include "KXFramework/Midi/WinmmMidiComm.h"

#include "KXFramework/Midi/MidiConnectionStatusChangedNotificationData.h"

#include "KXFramework/Notification/Notification.h"

#include <type_traits>

namespace KX {
namespace {

namespace Mm = Platform::MidiResult;

// Never destroyed: the service's last release may come while the program exits (from an object
// made before this static, or a thread still ending), when a destroyed static would be called.
PublicContainedReference<LWinmmMidiComm, LWinmmMidiComm>& CurrentService()
{
    static auto* const current = new PublicContainedReference<LWinmmMidiComm, LWinmmMidiComm>();
    return *current;
}

// What opening needs to know of a port class beyond its own interface.
template <class Port>
struct PortKind;

template <>
struct PortKind<LWinmmMidiCapturePort> {
    static HRESULT DeviceNames(MidiPortNameList& names) { return LWinmmMidiComm::GetCaptureDeviceNames(names); }
    // An input port is started once open; one that will not start is closed again.
    static bool Start(LWinmmMidiCapturePort& port)
    {
        if (Platform::MidiInStart(port.GetHandle()) == Mm::NoError)
            return true;
        port.Close();
        return false;
    }
};

template <>
struct PortKind<LWinmmMidiRenderPort> {
    static HRESULT DeviceNames(MidiPortNameList& names) { return LWinmmMidiComm::GetRenderDeviceNames(names); }
    // An output device takes messages as soon as it is open, so there is nothing to start.
    static bool Start(LWinmmMidiRenderPort&) { return true; }
};

// Compares whole names, unlike FindPortByName, which also accepts a part of one. The earliest
// equal entry wins, and -1 means there is none.
int FindIgnoringCase(const MidiPortNameList& names, const std::u16string& name)
{
    const std::u16string key = MidiLowerCase(name);
    for (size_t i = 0; i < names.size(); ++i) {
        if (MidiLowerCase(names[i]) == key)
            return static_cast<int>(i);
    }
    return -1;
}

// A listed port answers to the name it was opened for and to its device's name.
template <class Port>
RCPtr<Port> FindListed(const std::vector<RCPtr<Port>>& listed, const std::u16string& target)
{
    const std::u16string key = MidiLowerCase(target);
    for (const RCPtr<Port>& port : listed) {
        if (MidiLowerCase(port->GetName()) == key || MidiLowerCase(port->GetRequestedName()) == key)
            return port;
    }
    return nullptr;
}

// Length of a short message, status byte included, told from the status alone: 0x90 gives 3, 0xC0
// gives 2 and 0xF8 gives 1. The order of the tests matters, as the second one relies on everything
// below 0xC0 having been answered by the first.
size_t ShortMessageResult(uint8_t status)
{
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3 || status == 0xF4 || status == 0xF5)
        return 2;
    return 1;
}

} // namespace

RCPtr<LMidiCommInterface> LMidiCommInterface::Create()
{
    return RCPtr<LMidiCommInterface>(LWinmmMidiComm::Create());
}

namespace {

std::u16string ToText(const MidiPortName& name)
{
    return std::u16string(name.GetConstBuffer(), name.GetLength());
}

// Both arrays are rewritten even when the enumeration fails, so old names never mix with new ones.
// The enumeration's own result is passed on.
HRESULT FillNames(HRESULT (*enumerate)(MidiPortNameList&), IArray<MidiPortName>& names, IArray<int32_t>& entries)
{
    MidiPortNameList found;
    const HRESULT result = enumerate(found);
    names.RemoveAll();
    for (const std::u16string& name : found)
        names.Add(MidiPortName(name.c_str()));
    entries.RemoveAll();
    // Keeps the two arrays the same length; no value is written to entries here.
    entries.SetCount(names.GetCount());
    return result;
}

} // namespace

HRESULT LMidiCommInterface::GetCapturePortNames(IArray<MidiPortName>& names, IArray<int32_t>& entries)
{
    return FillNames(&LWinmmMidiComm::GetCaptureDeviceNames, names, entries);
}

HRESULT LMidiCommInterface::GetRenderPortNames(IArray<MidiPortName>& names, IArray<int32_t>& entries)
{
    return FillNames(&LWinmmMidiComm::GetRenderDeviceNames, names, entries);
}

RCPtr<LWinmmMidiComm> LWinmmMidiComm::Create()
{
    RCPtr<LWinmmMidiComm> service;
    // A result of 0 means that the current service was handed out, and no second one is made.
    if (CurrentService().Get(service) == 0)
        return service;
    service = RCPtr<LWinmmMidiComm>(new LWinmmMidiComm);
    CurrentService().StoreIfEmpty(service);
    return service;
}

// Once the last outside reference goes, the service gives up its place in CurrentService, so that
// a later Create builds a new one.
void LWinmmMidiComm::OnLastExternalRelease()
{
    CurrentService().ClearIf(this);
}

StringT<char16_t, char> LWinmmMidiComm::ToString() const
{
    return StringT<char16_t, char>(u"LWinmmMidiComm");
}

HRESULT LWinmmMidiComm::ReleaseInternalReferences()
{
    LMidiCommBase::ReleaseInternalReferences();
    // Succeeds only if the base left no internal reference behind and a single reference remains
    // in all.
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

HRESULT LWinmmMidiComm::GetCaptureDeviceNames(MidiPortNameList& names)
{
    return LWinmmMidiCapturePort::GetDeviceNames(names);
}

HRESULT LWinmmMidiComm::GetRenderDeviceNames(MidiPortNameList& names)
{
    return LWinmmMidiRenderPort::GetDeviceNames(names);
}

uint64_t LWinmmMidiComm::WatchArrivals(std::function<void()> arrived)
{
    return Platform::MidiWatchArrivals(std::move(arrived));
}

void LWinmmMidiComm::StopWatchingArrivals(uint64_t id)
{
    Platform::MidiStopWatchingArrivals(id);
}

int LWinmmMidiComm::FindPortByName(const MidiPortNameList& names, const std::u16string& name, int& index)
{
    const std::u16string key = MidiLowerCase(name);
    index = -1;
    int candidates = 0;
    size_t bestLength = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::u16string entry = MidiLowerCase(names[i]);
        // An empty name is contained in every entry, so it selects the shortest device name.
        if (entry.find(key) == std::u16string::npos)
            continue;
        // Drops the candidates counted so far: an exact name is never ambiguous, and OpenPort then
        // reports S_OK rather than S_FALSE.
        if (entry == key) {
            index = static_cast<int>(i);
            return 1;
        }
        ++candidates;
        // For "synth" among "Big Synth" and "Synth 2", the lengths are 9 and 7, so index ends at 1
        // and the result is 2. The strict comparison keeps the earlier of two equally short
        // entries.
        if (index == -1 || entry.size() < bestLength) {
            index = static_cast<int>(i);
            bestLength = entry.size();
        }
    }
    return candidates;
}

// Gives S_OK, S_FALSE when a partial name fitted several devices, or E_FAIL with port left null.
// The name is first turned into that of a present device, because the listed ports are searched by
// the resolved name.
template <class Port>
HRESULT LWinmmMidiComm::OpenPort(PublicContainedReferenceArray<Port>& list, const std::u16string& name,
                                 MidiPortRef& port, bool allowPartial)
{
    port = nullptr;
    std::u16string target = name;
    MidiPortNameList devices;
    PortKind<Port>::DeviceNames(devices);
    // Stays 0 when no present device fits. A port listed earlier can still be found below by the
    // name as given, but no new one is created.
    int matches = 0;
    if (allowPartial) {
        int index = -1;
        matches = FindPortByName(devices, target, index);
        if (matches != 0 && index >= 0)
            target = devices[static_cast<size_t>(index)];
    } else if (const int found = FindIgnoringCase(devices, name); found >= 0) {
        target = devices[static_cast<size_t>(found)];
        matches = 1;
    }
    std::vector<RCPtr<Port>> listed;
    list.GetAll(listed);
    if (RCPtr<Port> existing = FindListed(listed, target)) {
        // A port whose device is still there is handed out without a second open. Otherwise the
        // same object is opened again, so that those who already hold it get the device back
        // without asking for a new port.
        if (matches > 0 && existing->IsDeviceAvailable())
            port = existing;
        else if (existing->Open() == Mm::NoError && PortKind<Port>::Start(*existing))
            port = existing;
    } else if (matches > 0) {
        RCPtr<Port> created = Port::Create(target, RCPtr<LWinmmMidiComm>(this));
        if (created && created->Open() == Mm::NoError) {
            // Listed only after a successful open, so a port that could not be opened is never
            // found by a later call.
            list.Add(created);
            if (PortKind<Port>::Start(*created))
                port = created;
        }
    }
    if (!port)
        return E_FAIL;
    // The shortest match was opened all the same; S_FALSE only tells the caller that the name was
    // not unique.
    return matches > 1 ? S_FALSE : S_OK;
}

HRESULT LWinmmMidiComm::OpenCapturePort(const MidiPortName& name, MidiPortRef& port, bool allowPartial)
{
    return OpenPort(m_capturePorts, ToText(name), port, allowPartial);
}

HRESULT LWinmmMidiComm::OpenRenderPort(const MidiPortName& name, MidiPortRef& port, bool allowPartial)
{
    return OpenPort(m_renderPorts, ToText(name), port, allowPartial);
}

// Looks at one port again: E_INVALIDARG when the reference yields no port of this kind, S_OK when
// there is nothing to tell, S_FALSE once a change has been announced.
template <class Port>
HRESULT LWinmmMidiComm::RefreshStatus(const MidiPortRef& reference, const WideChar* notificationName)
{
    RCPtr<Port> port(reference);
    if (!port)
        return E_INVALIDARG;
    // The device the port holds is still there: nothing changed, whatever the lists now call it
    // (a second device of its name numbers both), and it is not opened anew.
    if (port->IsDeviceAvailable())
        return S_OK;
    // Read before OpenPort, which may replace or clear the handle of this very port.
    const bool wasConnected = port->GetHandle() != nullptr;
    const std::u16string name = port->GetName().empty() ? port->GetRequestedName() : port->GetName();
    MidiPortRef reopened;
    // Partial matching is off, so that a refresh cannot move the port to another device whose name
    // merely contains this one.
    const HRESULT opened = std::is_same_v<Port, LWinmmMidiCapturePort>
                               ? OpenPort(m_capturePorts, name, reopened, false)
                               : OpenPort(m_renderPorts, name, reopened, false);
    const bool nowConnected = opened >= 0 && reopened;
    // Its device went and a device of its name was opened in its place (the same one plugged back
    // between two looks, or another one of the name): told as one that came back, so that who
    // listens asks the device who it is rather than taking it for the one that went.
    const bool openedInPlace = wasConnected && nowConnected;
    // Only a port that was away and still is stays silent here. Lost, returned and replaced
    // devices are all announced. A failed reopening leaves an output port's handle null, so its
    // loss is told once and not at each refresh.
    if (nowConnected == wasConnected && !openedInPlace)
        return S_OK;
    const RCPtr<LRefCountedObject> payload(
        LMidiConnectionStatusChangedNotificationData::Create(port.Get(), port->GetName(), nowConnected ? 1 : 0));
    // The change is told on two ways: posted to the status center, if there is one, and sent from
    // the service itself. Each gets its own notification around the same payload.
    if (RCPtr<LNotificationCenter> center = GetStatusNotificationCenter()) {
        RCPtr<LNotification> posted;
        center->PostNotification(LNotification::Create(posted, notificationName, payload));
    }
    RCPtr<LNotification> sent;
    SendNotification(LNotification::Create(sent, notificationName, payload));
    return S_FALSE;
}

HRESULT LWinmmMidiComm::RefreshCapturePortStatus(const MidiPortRef& port)
{
    return RefreshStatus<LWinmmMidiCapturePort>(port, NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED);
}

HRESULT LWinmmMidiComm::RefreshRenderPortStatus(const MidiPortRef& port)
{
    return RefreshStatus<LWinmmMidiRenderPort>(port, NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED);
}

// Checks output ports before input ports. One failure does not stop the others and comes back as
// E_FAIL at the end, while a mere change (S_FALSE) still counts as success. The local vectors hold
// references, so the ports stay alive while listeners run.
HRESULT LWinmmMidiComm::RefreshPortStatus()
{
    HRESULT result = S_OK;
    std::vector<RCPtr<LWinmmMidiRenderPort>> renderPorts;
    m_renderPorts.GetAll(renderPorts);
    for (const auto& port : renderPorts) {
        if (Failed(RefreshRenderPortStatus(MidiPortRef(port))))
            result = E_FAIL;
    }
    std::vector<RCPtr<LWinmmMidiCapturePort>> capturePorts;
    m_capturePorts.GetAll(capturePorts);
    for (const auto& port : capturePorts) {
        if (Failed(RefreshCapturePortStatus(MidiPortRef(port))))
            result = E_FAIL;
    }
    return result;
}

HRESULT LWinmmMidiComm::SendMessage(const MidiPortRef& port, const ConstRCPtr<LIBuffer>& bytes)
{
    if (!bytes)
        return E_INVALIDARG;
    return SendMidiBytes(port, reinterpret_cast<const int8_t*>(bytes->GetData()), bytes->GetSize());
}

HRESULT LWinmmMidiComm::SendBuffer(const MidiPortRef& port, const IArray<signed char>& message)
{
    return SendMidiBytes(port, message.GetData(), message.GetCount());
}

HRESULT LWinmmMidiComm::SendMidiBytes(const MidiPortRef& reference, const int8_t* data, size_t length)
{
    RCPtr<LWinmmMidiRenderPort> port(reference);
    if (!port || !data || length == 0)
        return E_INVALIDARG;
    // SendLong leaves the light green when it ends, so this holds a send back while another
    // thread's long message is under way.
    port->WaitForCompletion(m_sendTimeoutMs);
    const uint8_t first = static_cast<uint8_t>(data[0]);
    // SysEx (0xF0), 0xF7 and data that does not begin with a status byte go out as a long message.
    if (first >= 0x80 && first != 0xF0 && first != 0xF7) {
        uint32_t packed = 0;
        // Packs the first byte lowest: 90 3C 40 becomes 0x403C90. The cast to uint8_t keeps a byte
        // of 0x80 or above from being sign-extended over the others.
        for (size_t i = 0; i < 3 && i < length; ++i)
            packed |= static_cast<uint32_t>(static_cast<uint8_t>(data[i])) << (8 * i);
        if (Platform::MidiOutShortMsg(port->GetHandle(), packed) != Mm::NoError)
            return E_FAIL;
        // The count comes from the status byte, not from length.
        return static_cast<HRESULT>(ShortMessageResult(first));
    }
    return SendLong(*port, data, length);
}

// Returns length on success. The header lives on this stack and the bytes belong to the caller, so
// the call must not end while the device can still read them.
HRESULT LWinmmMidiComm::SendLong(LWinmmMidiRenderPort& port, const int8_t* data, size_t length)
{
    Platform::MidiHeader header;
    header.data = reinterpret_cast<uint8_t*>(const_cast<int8_t*>(data));
    header.bufferLength = static_cast<uint32_t>(length);
    header.bytesRecorded = static_cast<uint32_t>(length);
    const Platform::MidiOutHandle handle = port.GetHandle();
    if (Platform::MidiOutPrepareHeader(handle, &header) != Mm::NoError)
        return E_FAIL;
    // Must come before the send: the driver may report completion before MidiOutLongMsg returns,
    // and turning the light red afterwards would erase that and wait for the full timeout.
    port.SetCompletionRed();
    bool failed = Platform::MidiOutLongMsg(handle, &header) != Mm::NoError;
    if (!failed && port.WaitForCompletion(m_sendTimeoutMs) == WAIT_TIMEOUT) {
        failed = true;
        // The device still holds the message: withdraw it before the header and bytes go.
        Platform::MidiOutReset(handle);
    }
    Platform::MidiOutUnprepareHeader(handle, &header);
    // After a refused send no callback turns the light green. Left red, it would make the next
    // send wait out its timeout first.
    port.SetCompletionGreen();
    return failed ? E_FAIL : static_cast<HRESULT>(length);
}

bool LWinmmMidiComm::RemoveCapturePort(LWinmmMidiCapturePort* port)
{
    return m_capturePorts.Remove(port);
}

bool LWinmmMidiComm::RemoveRenderPort(LWinmmMidiRenderPort* port)
{
    return m_renderPorts.Remove(port);
}

} // namespace KX
