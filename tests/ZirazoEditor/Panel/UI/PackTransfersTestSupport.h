#pragma once
// The device view's pack transfer panels end to end: both made from the shipped descriptor under
// the shared test root, over the real engine, its MIDI link on the loopback and the simulated
// instrument. Run drains the application center and gives the panels their idle pass, as the UI
// thread does; the fixture's clock stands still unless the test moves it.

#include "EditorPanelsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/SysexDumpFile.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/UI/Librarian/CreateLibraryPackFromDevicePanel.h"
#include "Panel/UI/Librarian/SendZirazoPackPanel.h"
#include "SimPatchCodec.h"
#include "tests/support/TestEngineApplication.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace KX::Testing {

using ZirazoValues = Array<LZirazoManager::ParamValue>;

// What the editor makes of a stored preset of the instrument: its dump decoded as the link does.
inline ZirazoValues EditorValuesOf(const BrevandelSim::SimPreset& preset)
{
    const std::vector<uint16_t> words = BrevandelSim::Codec::EncodePatch(preset);
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    EXPECT_EQ(DecodeSysexPatch(BrevandelSim::Wire::kPatchFormatVersion, words.data(),
                               static_cast<uint16_t>(words.size()), main, sequence), PatchCodec::kDecoded);
    return PatchRecordsAsZirazoValues(reinterpret_cast<const uint8_t*>(&main), reinterpret_cast<const uint8_t*>(&sequence));
}

// The ids whose values differ (the two sets hold ids 0 to 770 in order).
inline std::vector<uint32_t> DifferingIds(const ZirazoValues& a, const ZirazoValues& b)
{
    std::vector<uint32_t> ids;
    if (a.GetCount() != b.GetCount())
        return {~0u};
    for (uint32_t i = 0; i < a.GetCount(); ++i)
        if (a.GetAt(i)->m_id != b.GetAt(i)->m_id || !(a.GetAt(i)->m_value == b.GetAt(i)->m_value))
            ids.push_back(a.GetAt(i)->m_id);
    return ids;
}

// Every notification of one name on the application center, each with what the test read then.
// Counted: hold it in an RCPtr.
class CenterRecorder : public LNotificationClient {
public:
    using Probe = std::function<double()>;
    CenterRecorder(const WideChar* name, Probe probe = {}) : m_probe(std::move(probe))
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(KXTest::TestRootControl::ApplicationCenter().Get()), name);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const LRefCountedObject* payload = notification->GetPayload().Get();
        int32_t slot = -1;
        if (const auto* send = dynamic_cast<const VX21Payload<VX21ImportPatchRequestNotificationData>*>(payload))
            slot = send->bank * 16 + send->preset;
        else if (const auto* request = dynamic_cast<const VX21Payload<VX21RemotePatchRequestNotificationData>*>(payload))
            slot = request->bank * 16 + request->preset;
        slots.push_back(slot);
        probes.push_back(m_probe ? m_probe() : 0.0);
    }
    std::vector<int32_t> slots;
    std::vector<double> probes;

private:
    Probe m_probe;
};

class PackTransfersFixture : public EditorPanelsFixture {
protected:
    // A sub-control of the device view's record, made under the root.
    template <class P>
    RCPtr<P> MakeDeviceViewChild(const char16_t* name)
    {
        const RCPtr<LSkinDescriptor> view = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(u"ZirazoEditor.DeviceView"), WideString(u"default")).Get());
        if (!view || !view->GetSubControls())
            return {};
        const int32_t index = view->FindSubControlIndex(WideString(name));
        if (index < 0)
            return {};
        const ConstRCPtr<LControlDescriptor> descriptor(*view->GetSubControls()->GetAt(uint32_t(index)));
        return RCPtr<P>(dynamic_cast<P*>(factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())).Get()));
    }
};

class PackTransfers : public PanelsOverMidi<PackTransfersFixture> {
protected:
    void MakeViews() override
    {
        send = MakeDeviceViewChild<LSendZirazoPackPanel>(u"sendZirazoPackPanel");
        build = MakeDeviceViewChild<LCreateLibraryPackFromDevicePanel>(u"createLibraryPackFromDevicePanel");
        ASSERT_TRUE(send);
        ASSERT_TRUE(build);
        send->SetSendPacing(0);
        zirazos = LibrarianLibraries::GetZirazoLibrary();
        packs = LibrarianLibraries::GetPackLibrary();
        ASSERT_TRUE(zirazos);
        ASSERT_TRUE(packs);
    }
    void TearDown() override
    {
        send = nullptr;
        build = nullptr;
        zirazos = nullptr;
        packs = nullptr;
        PanelsOverMidi<PackTransfersFixture>::TearDown();
    }
    // Drains and runs both panels' idle passes until the condition holds.
    bool Run(const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        return KXTest::WaitUntil([&] {
            RunOnce();
            return condition();
        }, timeoutMs);
    }
    // The same for as long as the count keeps moving. A whole pack is 256 exchanges over the
    // loopback, which on a loaded machine take many times the second or two they take alone, and
    // no fixed time is sure to hold them: the wait gives up only once the count has stood still
    // for stallMs, far longer than any one exchange takes.
    bool RunWhileAdvancing(const std::function<bool()>& condition, const std::function<uint32_t()>& count,
                           int stallMs = 30000)
    {
        uint32_t last = count();
        auto moved = std::chrono::steady_clock::now();
        for (;;) {
            RunOnce();
            if (condition())
                return true;
            const auto now = std::chrono::steady_clock::now();
            if (const uint32_t current = count(); current != last) {
                last = current;
                moved = now;
            } else if (now - moved > std::chrono::milliseconds(stallMs)) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool RunUntilTheBuildEnds(const std::function<void()>& eachPass = {})
    {
        return RunWhileAdvancing([&] {
            if (eachPass)
                eachPass();
            return !build->IsReceiving();
        }, [&] { return build->GetReceivedCount(); });
    }
    // Until the send has ended and the instrument has stored that many presets since it began.
    bool RunUntilTheSendEnds(uint32_t storesBefore, uint32_t stores)
    {
        return RunWhileAdvancing([&] { return !send->IsSending() && instrument.Counters().stores - storesBefore == stores; },
                                 [&] { return instrument.Counters().stores; });
    }
    void RunOnce()
    {
        KXTest::TestRootControl::DrainApplicationCenter();
        send->RunIdleStep();
        build->RunIdleStep();
    }
    void RunFor(int milliseconds)
    {
        Run([] { return false; }, milliseconds);
    }
    static std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> texts;
        for (const auto& box : KXTest::TestEngineApplication::Instance().TakeBoxes())
            texts.push_back(Text8(box.text) + " | " + Text8(box.caption));
        return texts;
    }
    // Where a build stands, for the message of a wait that gave up: how far it came and what
    // the instrument was asked and sent.
    std::string BuildState() const
    {
        const BrevandelSim::SimCounters counters = instrument.Counters();
        return "received " + std::to_string(build->GetReceivedCount()) + " of 256, receiving " +
               std::to_string(build->IsReceiving()) + "; the instrument had " + std::to_string(counters.dataRequests) +
               " requests, sent " + std::to_string(counters.messagesSent) + " messages, lost " +
               std::to_string(counters.writesLost) + ", rejected " + std::to_string(counters.rejected);
    }
    BrevandelSim::SimPreset Stored(uint32_t slot) const { return instrument.Snapshot().Stored(int(slot / 16), int(slot % 16)); }

    RCPtr<LSendZirazoPackPanel> send;
    RCPtr<LCreateLibraryPackFromDevicePanel> build;
    RCPtr<LZirazoLibrary> zirazos;
    RCPtr<LZirazoPackLibrary> packs;
};

} // namespace KX::Testing
