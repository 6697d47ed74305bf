// The main control as the root of the view tree: what of a view's edit reaches the engine while a
// value is being handed down (the echo table), the two payloads of the engine's state changes,
// the device properties, and the lost instrument's error box and exit request.

#include "GlobalSettingsTestSupport.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/DriverCommon/MainControl.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace KX::Testing {
namespace {

// Drives a main control that has no device view, with a ten-id module standing for its views. Post
// gives a state change straight to the control's handler, the module records the value it is
// handed and may call back through Request, and what the control lets through to the engine ends
// in sent. Message boxes are caught by a sink and exit requests by a registered client. The
// control and its module point at each other, so SetUp joins them and TearDown parts them again.
class RecordingMainControl;

// A module of ids 0 to 9 standing for a view: it records each value handed to it and, like a
// moved control, sends requests back up while the value is applied.
class EchoingModule : public LParameterizedModule {
public:
    // The 10 goes with the paramId < 10 test in GetParamModule: ids 0 to 9 are routed here.
    EchoingModule() : LParameterizedModule(10) {}
    // Defined below RecordingMainControl, because the body calls root->Request and needs the
    // complete class.
    int32_t SetParamValueLocal(const Key& key, const Value& value, bool) override;

    // A plain pointer, since the control already holds this module through an RCPtr and a counted
    // one would close a cycle. It must be set before a value is applied with echoIds filled.
    RecordingMainControl* root = nullptr;
    std::vector<uint32_t> echoIds; // the ids requested while a value is applied
    // Kept in order of arrival, so a test can check the order as well as the values.
    std::vector<std::pair<uint32_t, int16_t>> applied;

protected:
    ~EchoingModule() override = default;
};

// Overrides the three points where the base would reach its views or the instrument, and leaves
// the base's own handling between them to be tested.
class RecordingMainControl : public LMainControl {
public:
    static constexpr char16_t kSkinClassName[] = u"Test.RecordingMainControl";
    RecordingMainControl(LControl* parent, const Text& name) : LMainControl(parent, name) {}

    // Ids from 10 up get an empty pointer, so values for them never land in applied.
    RCPtr<LParameterizedModule> GetParamModule(uint32_t paramId) override
    {
        return paramId < 10 ? RCPtr<LParameterizedModule>(module.Get()) : RCPtr<LParameterizedModule>();
    }
    struct Sent {
        uint32_t id;
        int16_t value;
        bool operator==(const Sent&) const = default;
    };
    // Goes in through the base's RequestParamValueChange and not straight to SendParamValue, so
    // the base decides whether the request reaches sent.
    void Request(uint32_t id, int16_t value) { RequestParamValueChange(ParamKey{id, VariantFast()}, VariantFast(value), 0); }

    RCPtr<EchoingModule> module{new EchoingModule()};
    std::vector<Sent> sent;
    HRESULT devicesResult = E_FAIL;

protected:
    // Called only for a request the base let through; a dropped one leaves no trace in sent.
    void SendParamValue(const ParamKey& param, const VariantFast& value) override
    {
        sent.push_back({param.m_id, value.GetInt16()});
    }
    HRESULT QueryRemoteDevices() override { return devicesResult; }
};

// The value is recorded first, then the requests go up while the caller is still applying it. They
// carry the value plus one: 40 handed down with echoIds {4} requests 41 for id 4, so a drop cannot
// be explained by an equal value.
int32_t EchoingModule::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    applied.push_back({key.m_id, value.GetInt16()});
    for (uint32_t id : echoIds)
        root->Request(id, int16_t(value.GetInt16() + 1));
    return 0;
}

// GoogleTest finds this by argument lookup, so it has to stand in the namespace of Sent; a failed
// comparison then prints {4, 41} and not raw bytes.
void PrintTo(const RecordingMainControl::Sent& sent, std::ostream* out) { *out << "{" << sent.id << ", " << sent.value << "}"; }

// Counts whatever it is registered for without looking at the notification, so the registration
// alone gives the count its meaning.
class ExitRecorder : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++exits; }
    int exits = 0;
};

class MainControlTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        // The class has to be registered before CreateControl, which is given only the class name
        // in the descriptor.
        factory->RegisterControlClass(WideString(RecordingMainControl::kSkinClassName),
                                      &CreateControlInstance<RecordingMainControl>);
        const RCPtr<LControlDescriptor> descriptor = Described(RecordingMainControl::kSkinClassName, u"mainControl",
            FixedLayout(0, 0, 400, 300), {},
            Strings({{LMainControl::kHardwareErrorTitleId, u"No instrument"},
                     {LMainControl::kHardwareErrorMessageId, u"The MIDI ports cannot be listed."}}));
        // The empty parent makes this control a root. The cast yields null if another class was
        // made, and the assert then stops before main is used.
        main = RCPtr<RecordingMainControl>(dynamic_cast<RecordingMainControl*>(
            factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>()).Get()));
        ASSERT_TRUE(main);
        main->module->root = main.Get();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp failed, so main may still be empty here.
        if (main) {
            main->module->root = nullptr;
            main->ReleaseInternalReferences();
        }
        EditorPanelsFixture::TearDown();
    }
    // The engine's state change as the drain hands it to the main control's handler (a root
    // without its device view does not subscribe it).
    void Post(const ConstRCPtr<LRefCountedObject>& payload)
    {
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_PARAM_MODULE_STATE_CHANGE, payload);
        EXPECT_EQ(main->OnParamModuleStateChange(RCPtr<LNotificationDistributor>(), notification), 1);
    }
    // An id without a value becomes a pair whose second part is an empty variant; for the
    // connected flag that is how a lost instrument is told.
    static ConstRCPtr<LRefCountedObject> Pair(uint32_t id, std::optional<int16_t> value)
    {
        RCPtr<LRootModuleEngine::StateChangePair> pair(new LRootModuleEngine::StateChangePair());
        pair->m_first = ParamKey{id, VariantFast()};
        pair->m_second = value ? VariantFast(*value) : VariantFast();
        return ConstRCPtr<LRefCountedObject>(pair);
    }

    RCPtr<RecordingMainControl> main;
};

using Sent = RecordingMainControl::Sent;

// ---------------------------------------------------------------- the echo table

struct EchoCase {
    const char* what;
    std::vector<uint32_t> echoIds; // requested by the moved control while id 3 = 40 is applied
    std::vector<Sent> expected;
};

TEST_F(MainControlTest, WhileAValueIsAppliedOnlyTheRequestForThatIdIsDropped)
{
    const EchoCase cases[] = {
        {"the echo of the id being applied, whatever its value", {3}, {}},
        {"another id passes", {4}, {{4, 41}}},
        {"the echo dropped, the other sent", {3, 5}, {{5, 41}}},
    };
    for (const EchoCase& row : cases) {
        SCOPED_TRACE(row.what);
        // All rows share one control, so what the row before sent is cleared first; otherwise {4,
        // 41} of the second row would turn up in the third.
        main->sent.clear();
        main->module->echoIds = row.echoIds;
        Post(Pair(3, 40));
        EXPECT_EQ(main->sent, row.expected);
        // The first element is -1 while nothing is being applied. If 3 stayed there, the later
        // request for id 3 would be taken for an echo.
        EXPECT_EQ(main->GetApplyingParam().GetElement(0).GetInt32(), -1) << "reset after the change";
    }
    // The same id later, with nothing being applied, goes to the engine.
    main->sent.clear();
    main->Request(3, 40);
    EXPECT_EQ(main->sent, (std::vector<Sent>{{3, 40}}));
}

TEST_F(MainControlTest, ASetIsAppliedInIndexOrderAndEachEchoDropped)
{
    main->module->echoIds = {};
    KX::ParamValuesEx values;
    std::vector<VariantFast> entries;
    // The ids 7, 2, 9 are out of numeric order on purpose: applying by id would give 2, 7, 9 and
    // fail the comparison.
    for (const auto& [id, value] : {std::pair{7u, int16_t(70)}, std::pair{2u, int16_t(20)}, std::pair{9u, int16_t(90)}}) {
        // An entry holds the value first and the id second, the reverse of the pair in the loop.
        const VariantFast entry[] = {VariantFast(value), VariantFast(int32_t(id)), VariantFast()};
        entries.emplace_back(entry, 3);
    }
    values.SetArray(entries.data(), uint32_t(entries.size()));
    Post(ConstRCPtr<LRefCountedObject>(RCPtr<LRootModuleEngine::StateChangeSet>(new LRootModuleEngine::StateChangeSet(values))));
    EXPECT_EQ(main->module->applied, (std::vector<std::pair<uint32_t, int16_t>>{{7, 70}, {2, 20}, {9, 90}}));
}

TEST_F(MainControlTest, DevicePropertiesAndEmptyValuesChangeNothing)
{
    const RCPtr<ExitRecorder> recorder(new ExitRecorder());
    ExitRecorder& exits = *recorder;
    const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    exits.RegisterNotification(RCPtr<LNotificationDistributor>(center.Get()), NID_APP_EXIT_REQ);
    int boxes = 0;
    Platform::ScopedMessageBoxSink sink([&](const Platform::MessageBoxRequest&) { ++boxes; return 1; });
    Post(Pair(LMainControl::kDevicePropertyParamID, 1));
    Post(Pair(LMainControl::kDeviceTextParamID, 1));
    Post(Pair(LMainControl::kConnectedFlagParamID, 1)); // connected: nothing to report
    Post(Pair(4, std::nullopt));                         // an ordinary id without a value
    // Only this result separates the next payload from the one in the lost-instrument test, where
    // E_FAIL leads to the box and the exit request.
    main->devicesResult = S_OK;
    Post(Pair(LMainControl::kConnectedFlagParamID, std::nullopt)); // lost, but the list answers
    // Delivers what waits in the application's center, so an exit request posted there would be
    // counted before the zero is checked.
    KXTest::TestRootControl::DrainApplicationCenter();
    EXPECT_TRUE(main->module->applied.empty());
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(exits.exits, 0);
    // The center belongs to the application and not to the test, so the recorder is taken off it
    // before its last reference goes.
    exits.UnregisterNotification(RCPtr<LNotificationDistributor>(center.Get()), NID_APP_EXIT_REQ);
}

TEST_F(MainControlTest, ALostInstrumentWhoseDevicesCannotBeListedShowsTheErrorThenAsksToExit)
{
    const RCPtr<ExitRecorder> recorder(new ExitRecorder());
    ExitRecorder& exits = *recorder;
    const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    exits.RegisterNotification(RCPtr<LNotificationDistributor>(center.Get()), NID_APP_EXIT_REQ);
    std::vector<Platform::MessageBoxRequest> boxes;
    Platform::ScopedMessageBoxSink sink([&](const Platform::MessageBoxRequest& request) {
        // Checked inside the sink, at the moment the box appears; the final counts alone could not
        // show the order.
        EXPECT_EQ(exits.exits, 0) << "the box comes before the exit request";
        boxes.push_back(request);
        return 1;
    });
    main->devicesResult = E_FAIL;
    Post(Pair(LMainControl::kConnectedFlagParamID, std::nullopt));
    KXTest::TestRootControl::DrainApplicationCenter();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The MIDI ports cannot be listed.");
    EXPECT_EQ(boxes[0].caption, "No instrument");
    EXPECT_EQ(boxes[0].type, 0x10u) << "the error icon with OK";
    EXPECT_EQ(exits.exits, 1);
    exits.UnregisterNotification(RCPtr<LNotificationDistributor>(center.Get()), NID_APP_EXIT_REQ);
}

TEST_F(MainControlTest, WithoutADeviceViewTheRootAnswersNoModuleAndMayExit)
{
    const RCPtr<LControl> made = factory->CreateControl(
        ConstRCPtr<LControlDescriptor>(Described(LMainControl::kSkinClassName, u"mainControl", FixedLayout(0, 0, 400, 300))),
        RCPtr<LControl>());
    const RCPtr<LMainControl> bare(dynamic_cast<LMainControl*>(made.Get()));
    ASSERT_TRUE(bare) << "initialises without its children";
    EXPECT_FALSE(bare->GetDeviceView());
    EXPECT_FALSE(bare->GetDevice());
    EXPECT_FALSE(bare->GetParamModule(6));
    EXPECT_TRUE(bare->CanExit());
    // Done by hand, since TearDown releases only main.
    bare->ReleaseInternalReferences();
}

} // namespace
} // namespace KX::Testing
