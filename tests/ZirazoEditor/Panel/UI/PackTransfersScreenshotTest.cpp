// Pictures of the pack transfer panels over the device view: a send under way and one that
// failed, the build's setup step with a prefix typed and the build under way, each over the
// global settings panel.

#include "PackTransfersTestSupport.h"
#include "PanelsScreenshotSupport.h"

namespace KX::Testing {
namespace {

constexpr int32_t kTransfersWidth = 1140, kTransfersHeight = 640;

class PackTransfersScreenshot : public PanelsScreenshot<PackTransfers> {
protected:
    // The global settings panel beneath, so that the overlay shows over something.
    void MakeViews() override
    {
        behind = MakeDeviceViewChild<LControl>(u"globalSettingsPanel");
        ASSERT_TRUE(behind);
        PackTransfers::MakeViews();
    }
    void TearDown() override
    {
        behind = nullptr;
        PanelsScreenshot<PackTransfers>::TearDown();
    }
    RCPtr<LControl> behind;
    WideString FirstPackName() const { return packs->GetCount() > 0 ? packs->GetAt(0)->GetName() : WideString(); }
};

TEST_F(PackTransfersScreenshot, SendUnderWayAndFailed)
{
    const WideString pack = FirstPackName();
    ASSERT_FALSE(pack.IsEmpty()) << "the factory pack";
    ASSERT_EQ(send->Start(pack), S_OK);
    ASSERT_TRUE(RunWhileAdvancing([&] { return send->GetProgressBar()->GetNormalizedValue() >= 0.4 || !send->IsSending(); },
                                  [&] { return instrument.Counters().stores; }));
    ASSERT_TRUE(send->IsSending());
    Shoot("libui-2", "send-pack-progress", kTransfersWidth, kTransfersHeight);

    ASSERT_TRUE(cable->Unplug());
    ASSERT_TRUE(Run([&] { return !send->IsSending(); }, 5000));
    Shoot("libui-2", "send-pack-error", kTransfersWidth, kTransfersHeight);
}

TEST_F(PackTransfersScreenshot, BuildSetupAndUnderWay)
{
    ASSERT_EQ(build->Start(WideString(u"From Device")), S_OK);
    build->GetPrefixTextBox()->SetText(WideString(u"Oct"));
    ASSERT_TRUE(build->GetNextButton()->IsEnabled(false));
    Shoot("libui-2", "build-pack-setup", kTransfersWidth, kTransfersHeight);

    build->GetNextButton()->OnLeftClick(Click(0));
    ASSERT_TRUE(RunWhileAdvancing([&] { return build->GetReceivedCount() >= 100; }, [&] { return build->GetReceivedCount(); }))
        << BuildState();
    Shoot("libui-2", "build-pack-progress", kTransfersWidth, kTransfersHeight);
    ASSERT_TRUE(RunUntilTheBuildEnds()) << BuildState();
}

} // namespace
} // namespace KX::Testing
