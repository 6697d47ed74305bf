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

#include <functional>
#include <string>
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
    // Drains and runs both panels' idle passes until the condition holds. The ceiling is generous:
    // a whole pack goes over the loopback 256 times, which on a loaded machine takes far longer
    // than the second or two it takes alone.
    bool Run(const std::function<bool()>& condition, int timeoutMs = 90000)
    {
        return KXTest::WaitUntil([&] {
            KXTest::TestRootControl::DrainApplicationCenter();
            send->RunIdleStep();
            build->RunIdleStep();
            return condition();
        }, timeoutMs);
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
    BrevandelSim::SimPreset Stored(uint32_t slot) const { return instrument.Snapshot().Stored(int(slot / 16), int(slot % 16)); }

    RCPtr<LSendZirazoPackPanel> send;
    RCPtr<LCreateLibraryPackFromDevicePanel> build;
    RCPtr<LZirazoLibrary> zirazos;
    RCPtr<LZirazoPackLibrary> packs;
};

} // namespace KX::Testing
