// The MIDI link's incoming road: a parameter value captured from the instrument until it sits in
// the parameter cache, and a whole received patch until it is a posted payload and then values.
#include <benchmark/benchmark.h>

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidiMemberData.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/ParamCache.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/Engine/RootModule.h"
#include "Panel/Engine/SysexMessageBuilders.h"

#include <vector>

namespace {

using namespace KX;

// Wraps raw bytes in the notification that a real capture would post, so that a benchmark can hand
// them straight to OnMidiDataCaptured. The callers build it before their loops, which keeps this
// work out of the timing, and pass the same notification again and again.
RCPtr<LNotification> Captured(const std::vector<uint8_t>& bytes)
{
    auto capture = LMidiCaptureNotificationData::Create(nullptr, nullptr);
    capture->Append(reinterpret_cast<const int8_t*>(bytes.data()), bytes.size());
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_MIDI_DATA_CAPTURED, ConstRCPtr<LRefCountedObject>(capture));
    return notification;
}

// Builds a 17-byte parameter message. The key is split into two 7-bit halves, high half first:
// 3611 becomes 28 and 27, as 28 * 128 + 27 = 3611. Keys must stay below 16384, or the first half
// no longer fits in 7 bits.
std::vector<uint8_t> ParameterValue(uint16_t key, uint16_t value)
{
    std::vector<uint8_t> m{0xF0, 0x04, 0x31, 0x12, static_cast<uint8_t>(key >> 7), static_cast<uint8_t>(key & 0x7F), 0, 0, 0};
    // The three zeros at indexes 6 to 8 are the room for the split value, so they must be there
    // before this call.
    VX21::SplitSysexParamValue(value, &m[6]);
    m.resize(16, 0);
    m.push_back(0xF7);
    return m;
}

// Fills the main record's values with a ramp (0, 100, 200 and so on), leaves the sequence record
// as constructed, and lets the program's own message builder lay out the bytes.
std::vector<uint8_t> CurrentPatchDump()
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    for (uint32_t i = 0; i < PatchMainRecord::kValueCount; ++i)
        main.values[i] = PatchCodec::WordToPatchValue(static_cast<uint16_t>(i * 100));
    const MidiMessage message = BuildPatchDumpMessage(main, sequence);
    std::vector<uint8_t> dump;
    for (uint32_t i = 0; i < message.GetCount(); ++i)
        dump.push_back(message.ByteAt(i));
    // Only this byte differs from what the builder made; it is at the index where ParameterValue
    // has 0x12.
    dump[3] = 0x04;
    return dump;
}

void NoAnnouncements(void*, LRootModule::ChangeList&, int32_t) {}

// Adds up how many values it is handed and stores none, so that the conversion is timed without
// the cost of keeping its results.
class CountingCollector : public ParamValueCollector {
public:
    void CollectParamValues(const ParamValuesT<VariantFast>& values) override { m_count += values.GetElementCount(); }
    uint64_t m_count = 0;
};

struct Link {
    Link()
    {
        // Comes before the link is created, so that the link never starts on the machine's own
        // MIDI devices; the destructor switches them back on last.
        Platform::MidiUseSystemDevices(false);
        link = LDeviceCommunicationInterfaceMidi::Create(nullptr, nullptr); // no engine: only the link is timed
        root = LRootModule::Create(false);
        root->Attach(&NoAnnouncements, nullptr, RCPtr<LParamCache>(new LParamCache), RCPtr<LDeviceCommunicationBase>(link), 0);
        center = LNotificationCenterManager::GetInstance()->GetCenter(ApplicationCenterName);
    }
    // Takes the rig down in reverse: the root lets go of the device before either is released. The
    // center is shared by the whole process, so whatever is still queued is thrown away here and
    // does not reach the next benchmark.
    ~Link()
    {
        root->DetachDevice();
        root = nullptr;
        link = nullptr;
        center->DiscardQueued();
        Platform::MidiUseSystemDevices(true);
    }
    RCPtr<LDeviceCommunicationInterfaceMidi> link;
    RCPtr<LRootModule> root;
    RCPtr<LNotificationCenter> center;
};

// Capture, parser, the root's OnDeviceData under its lock, the cache; the value changes every time.
void BM_CapturedParameterValueToCache(benchmark::State& state)
{
    Link rig;
    // The lowest bit of i picks the message, giving 100, 200, 100 and so on.
    const RCPtr<LNotification> values[] = {Captured(ParameterValue(3611, 100)), Captured(ParameterValue(3611, 200))};
    auto& data = rig.link->GetMemberData();
    uint32_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.OnMidiDataCaptured(nullptr, values[i++ & 1]));
    VariantFast stored;
    rig.root->GetParam(ParamKey{6, VariantFast()}, stored);
    // Either value is right, since an odd number of passes ends on 100 and an even number on 200.
    // The message carries key 3611, but the value is read back under parameter id 6.
    if (stored.GetInt16() != 100 && stored.GetInt16() != 200)
        state.SkipWithError("the value did not reach the cache");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CapturedParameterValueToCache);

// A 978-byte current-patch dump: unpacked, decoded, copied into its payload and posted.
void BM_ReceivedPatchToPostedPayload(benchmark::State& state)
{
    Link rig;
    const RCPtr<LNotification> dump = Captured(CurrentPatchDump());
    auto& data = rig.link->GetMemberData();
    for (auto _ : state) {
        data.OnMidiDataCaptured(nullptr, dump);
        // Emptying the queue is left out of the timing, yet must happen on each pass, or the
        // posted patches would pile up.
        state.PauseTiming();
        rig.center->DiscardQueued();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReceivedPatchToPostedPayload)->Unit(benchmark::kMicrosecond);

// Takes each posted patch as the device view does.
class PatchTaker : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        patch = dynamic_cast<const VX21Payload<VX21PatchRecievedNotificationData>*>(notification->GetPayload().Get());
        // Keeps the payload alive after the notification is gone, because patch is a plain pointer
        // into it. The pointer is good until the next notification replaces the payload.
        m_hold = notification->GetPayload();
    }
    const VX21PatchRecievedNotificationData* patch = nullptr;

private:
    ConstRCPtr<LRefCountedObject> m_hold;
};

// The same dump through the center to the device view and on to parameter values (the flag and
// byte fields; the value fields are the view's own conversion).
void BM_ReceivedPatchThroughCenterToValues(benchmark::State& state)
{
    Link rig;
    RCPtr<PatchTaker> taker(new PatchTaker);
    taker->RegisterNotification(RCPtr<LNotificationDistributor>(rig.center), VX21_PATCH_RECIEVED_NOTIFICATION);
    const RCPtr<LNotification> dump = Captured(CurrentPatchDump());
    auto& data = rig.link->GetMemberData();
    CountingCollector collector;
    for (auto _ : state) {
        data.OnMidiDataCaptured(nullptr, dump);
        // Delivers the queued patch to the taker within this call, so patch can be read right
        // after it.
        rig.center->ProcessQueue(false);
        if (taker->patch == nullptr) {
            state.SkipWithError("no patch posted");
            // SkipWithError does not leave the loop by itself, and the lines below would read
            // through the null pointer.
            break;
        }
        LoadPatchFlags(taker->patch->main.flags, taker->patch->sequence.flags, collector);
        LoadPatchBytes(taker->patch->main.bytes, taker->patch->sequence.bytes, collector);
    }
    taker->UnregisterAll();
    // The collector counts over all passes; the division gives the values per patch.
    state.counters["values"] = static_cast<double>(collector.m_count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReceivedPatchThroughCenterToValues)->Unit(benchmark::kMicrosecond);

} // namespace
