/*
 * Pins down how the base device link behaves when a derived class adds nothing but the
 * communication type. PlainLink is that minimal link, and RecordingBaseReceiver takes the engine's
 * place and records what is delivered to it. The tests cover the reserved negative keys, the
 * failure answers of operations that are not offered, and the one report the base does deliver,
 * the connection status. A test that attaches a receiver detaches it again at the end, since the
 * receiver is declared after the link and so is destroyed before it.
 */
#include "EngineTestSupport.h"

#include <chrono>
#include <functional>
#include <thread>

using EngineTest::FakeLink;
using EngineTest::Key;
using KX::VariantFast;

namespace {

// The base as it stands: only the pure operation supplied.
class PlainLink : public LDeviceCommunicationBase {
public:
    int32_t GetCommunicationType() override { return 0; }
};

// Counts deliveries and keeps the last one. The atomics may be polled from another thread, but
// m_holdMs must be set before a delivery starts and m_last read only once it has ended.
class RecordingBaseReceiver : public DeviceCommunicationReceiver {
public:
    void OnDeviceData(const KX::ParamValuesT<VariantFast>& values) override
    {
        // Counted on entry, while m_done is set only after the hold, so a test can tell a delivery
        // that has begun from one that has finished.
        m_calls.fetch_add(1);
        m_last = values;
        if (m_holdMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_holdMs));
        m_done.store(true);
    }
    KX::HRESULT OnDeviceNotice(int32_t, int32_t, int32_t) override { return KX::E_FAIL; }

    std::atomic<int> m_calls{0};
    std::atomic<bool> m_done{false};
    int m_holdMs = 0;
    VariantFast m_last;
};

} // namespace

TEST(DeviceLink, ReservedProperties)
{
    KX::RCPtr<PlainLink> link(new PlainLink);
    VariantFast out;
    EXPECT_EQ(link->GetProperty(Key(-11), out), 0);
    EXPECT_EQ(out.GetType(), KX::VariantUInt32);
    EXPECT_EQ(out.GetUInt32(), 2u);
    EXPECT_EQ(link->GetProperty(Key(-9), out), 0);
    EXPECT_STREQ(out.GetStringA(), "Varn Zuvav");
    EXPECT_EQ(link->GetProperty(Key(-10), out), 0);
    EXPECT_STREQ(out.GetStringA(), "Brevandel");
    EXPECT_EQ(link->GetProperty(Key(-2), out), 0);
    EXPECT_TRUE(out.GetBool());
    EXPECT_EQ(link->GetProperty(Key(-8), out), -1);
    // A fresh variant is needed because out still holds earlier answers. It shows that a refused
    // key leaves the output as it was.
    VariantFast untouched;
    EXPECT_EQ(link->GetProperty(Key(-3), untouched), KX::E_FAIL);
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST(DeviceLink, FixedAnswersOfTheBase)
{
    KX::RCPtr<PlainLink> link(new PlainLink);
    KX::Array<KX::VariantBase> devices;
    EXPECT_EQ(link->OpenDevice(), KX::E_FAIL);
    EXPECT_EQ(link->EnumerateDevices(devices, 0), -1);
    EXPECT_EQ(link->RequestDeviceData(KX::VariantBase()), -1);
    EXPECT_FALSE(link->Connect(true, 500));
    EXPECT_EQ(link->Disconnect(), -1);
    // Starting from nonzero values shows that QueryDevice clears both outputs even though it
    // fails.
    int32_t a = 5, b = 6;
    EXPECT_EQ(link->QueryDevice(1, 2, a, b), -1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(link->SendParameterChange(Key(10), VariantFast(int16_t(1))), KX::E_FAIL);
    // The reserved key -8 has its own answer, -1, where the ordinary key 10 above gets E_FAIL.
    EXPECT_EQ(link->SendParameterChange(Key(-8), VariantFast(int16_t(1))), -1);
}

// A link that does not offer an operation must say so: a base answer of success would have the
// engine wait for data or a device that never comes. Every such operation answers with a failure,
// clears what it hands back, and sends the receiver nothing.
TEST(DeviceLink, EveryOperationNotOfferedFailsAndDeliversNothing)
{
    KX::RCPtr<PlainLink> link(new PlainLink);
    RecordingBaseReceiver receiver;
    link->SetReceiver(&receiver);
    KX::Array<KX::VariantBase> devices;
    KX::Array<KX::DeviceTypeGuid> types;
    KX::VariantBase device;
    VariantFast state;
    uint8_t info[KX::kDeviceInfoSize] = {};
    // The calls capture by reference, so they share the output objects declared above, and the
    // loop can look at devices after each of them.
    const struct {
        const char* operation;
        std::function<int32_t()> call;
    } operations[] = {
        {"OpenDevice", [&] { return link->OpenDevice(); }},
        {"EnumerateDevices", [&] { return link->EnumerateDevices(devices, 0); }},
        {"WaitForDeviceListChange", [&] { return link->WaitForDeviceListChange(types, devices, 0, 0, 1, 1, 0, 0); }},
        {"ConfigureDevice", [&] { return link->ConfigureDevice(1, 2, 3); }},
        {"ListDeviceEntries", [&] { return link->ListDeviceEntries(devices, devices); }},
        {"ScanDevices", [&] { return link->ScanDevices(types, devices, 0, 0); }},
        {"RequestDeviceData", [&] { return link->RequestDeviceData(device); }},
        {"SetParamRanges", [&] { return link->SetParamRanges(KX::ParamRangesT<VariantFast>()); }},
        {"RequestParamValues", [&] { return link->RequestParamValues(KX::ParamDescriptorsT<VariantFast>()); }},
        {"WriteParamValue", [&] { return link->WriteParamValue(KX::ParamValueT<VariantFast>()); }},
        {"ReadDeviceData", [&] { return link->ReadDeviceData(1, 2); }},
        {"WriteDeviceData", [&] { return link->WriteDeviceData(1, 2); }},
        {"SendParameterChange", [&] { return link->SendParameterChange(Key(10), VariantFast(int16_t(1))); }},
        {"SendParameterChange device state", [&] { return link->SendParameterChange(Key(-8), VariantFast(int16_t(1))); }},
        {"SendParameterChanges", [&] { return link->SendParameterChanges(KX::ParamValuesT<VariantFast>()); }},
        {"ConnectCurrentDevice", [&] { return link->ConnectCurrentDevice(device); }},
        {"Disconnect", [&] { return link->Disconnect(); }},
        {"GetDeviceInfo", [&] { return link->GetDeviceInfo(device, info); }},
        {"GetDeviceState", [&] { return link->GetDeviceState(state); }},
        {"SetDeviceState", [&] { return link->SetDeviceState(state); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.operation);
        // Only the sign is checked, because the operations fail with different codes: some give
        // E_FAIL, others -1.
        EXPECT_LT(operation.call(), 0);
        EXPECT_EQ(devices.GetCount(), 0u);
    }
    // Connect answers with a bool, so it does not fit the table of negative codes.
    EXPECT_FALSE(link->Connect(true, 0));
    // Checked once at the end, the count covers every call made above.
    EXPECT_EQ(receiver.m_calls.load(), 0);
    link->SetReceiver(nullptr);
}

TEST(DeviceLink, ConnectionReportNeedsAReceiver)
{
    KX::RCPtr<PlainLink> link(new PlainLink);
    EXPECT_FALSE(link->ReportConnectionStatus(7));
    // Key -4 stands for the connection report: sending it fails without a receiver, just as the
    // direct call does, and returns 0 further down once one is attached.
    EXPECT_EQ(link->SendParameterChange(Key(-4), VariantFast(7)), KX::E_FAIL);

    RecordingBaseReceiver receiver;
    link->SetReceiver(&receiver);
    EXPECT_TRUE(link->ReportConnectionStatus(7));
    ASSERT_EQ(receiver.m_calls.load(), 1);
    // The delivery is nested. Element 0 is the first entry, which holds the value at 0 and the key
    // at 1. The value is itself a pair of the status, 7 here, and a flag that is true.
    const VariantFast entry = receiver.m_last.GetElement(0);
    EXPECT_EQ(entry.GetElement(1).GetInt32(), -4);
    const VariantFast report = entry.GetElement(0);
    EXPECT_EQ(report.GetElement(0).GetInt64(), 7);
    EXPECT_TRUE(report.GetElement(1).GetBool());
    EXPECT_EQ(link->SendParameterChange(Key(-4), VariantFast(1)), 0);
    link->SetReceiver(nullptr);
}

TEST(DeviceLink, SynchronizeWaitsForAReportInProgress)
{
    KX::RCPtr<PlainLink> link(new PlainLink);
    RecordingBaseReceiver receiver;
    // Holding the receiver for 50 ms keeps the report in progress long enough for Synchronize to
    // meet it.
    receiver.m_holdMs = 50;
    link->SetReceiver(&receiver);
    std::thread reporter([&] { link->ReportConnectionStatus(1); });
    // Synchronize must not run before the report has reached the receiver, or it would have
    // nothing to wait for and the check below could fail.
    while (receiver.m_calls.load() == 0)
        std::this_thread::yield();
    link->Synchronize();
    // The flag is set after the hold, so it is true here only if Synchronize waited for the
    // receiver to return.
    EXPECT_TRUE(receiver.m_done.load());
    // The thread uses both link and receiver, so it has to end before the receiver is detached and
    // destroyed.
    reporter.join();
    link->SetReceiver(nullptr);
}
