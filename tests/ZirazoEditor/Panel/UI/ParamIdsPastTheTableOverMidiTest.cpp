// A parameter id past the parameter table (802 and up) names nothing: the engine refuses it from
// a caller, and a panel given one id too many sends nothing for it (the root module drops one from
// the instrument, RootModuleTest).
// Each time the link stays up and the ids inside the table still travel as before.

#include "GlobalSettingsTestSupport.h"
#include "PanelsOverMidiTestSupport.h"

#include "KXFramework/Controls/NumericUpDown.h"

namespace KX::Testing {
namespace {

constexpr uint32_t kPastTheTable = 802;
constexpr uint32_t kLastId = 801; // the velocity sensitivity

class ParamIdsPastTheTableOverMidi : public PanelsOverMidi<GlobalSettingsFixture> {
protected:
    void MakeViews() override {}
    void MakePanelAt(uint32_t firstId)
    {
        const ConstRCPtr<LControlDescriptor> descriptor = PanelDescriptor();
        ASSERT_TRUE(descriptor);
        panel = RCPtr<LGlobalSettingsPanel>(dynamic_cast<LGlobalSettingsPanel*>(
            factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())).Get()));
        ASSERT_TRUE(panel);
        root->AddView(*panel, firstId);
    }
    bool Connected() { return engine->GetConnectionState() == LRootModuleEngine::Connected; }
    // What reached the instrument once nothing more is on its way.
    std::vector<uint16_t> KeysReceived()
    {
        DrainUntilQuiet(200);
        return instrument.TakeReceivedParamKeys();
    }

    RCPtr<LGlobalSettingsPanel> panel;
};

TEST_F(ParamIdsPastTheTableOverMidi, TheEngineRefusesACallersIdAndTheLinkStaysUp)
{
    instrument.TakeReceivedParamKeys();
    for (const uint32_t id : {kPastTheTable, kPastTheTable + 1, 0x7FFFFFFFu}) {
        EXPECT_EQ(engine->SetParamValue(ParamKey{id, VariantFast()}, VariantFast(int16_t(1))), E_INVALIDARG) << id;
        VariantFast value(int16_t(5));
        EXPECT_EQ(engine->GetParamValue(ParamKey{id, VariantFast()}, value), E_FAIL) << id;
        EXPECT_TRUE(value.IsEmpty()) << id;
    }
    EXPECT_TRUE(KeysReceived().empty());
    EXPECT_TRUE(Connected());

    EXPECT_GE(engine->SetParamValue(ParamKey{kLastId, VariantFast()}, VariantFast(int16_t(100))), 0);
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(int(kLastId)) == std::optional<int16_t>(100); }));
}

// The global settings one id too far: the last row lands past the table and sends nothing, the
// others still send (each one id off, which is the caller's fault and not the engine's to see).
TEST_F(ParamIdsPastTheTableOverMidi, APanelGivenOneIdTooManySendsNothingForItsLastRow)
{
    ASSERT_NO_FATAL_FAILURE(MakePanelAt(kGlobalsFirstID + 1));
    const RCPtr<LNumericUpDown> velocity = Control<LNumericUpDown>(*panel, kLastId - kGlobalsFirstID);
    ASSERT_TRUE(velocity);
    root->TakeRequests();
    instrument.TakeReceivedParamKeys();
    velocity->SetNormalizedValue(velocity->GetNormalizedValue() < 0.5 ? 0.75 : 0.25);
    EXPECT_TRUE(root->TakeRequests().empty()) << "nothing was asked of the engine";
    EXPECT_TRUE(KeysReceived().empty());

    const RCPtr<LButton> omni = Control<LButton>(*panel, 0);
    ASSERT_TRUE(omni);
    omni->SetChecked(!omni->IsChecked());
    const auto requests = root->TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, kGlobalsFirstID + 1);
    EXPECT_FALSE(KeysReceived().empty());
    EXPECT_TRUE(Connected());
}

} // namespace
} // namespace KX::Testing
