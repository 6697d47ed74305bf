/*
 * Tests how a control converts, stores and announces its value, with smaller checks of idle
 * scrolling and click handling at the end. SetRange fixes the ends and the scale; after that,
 * values pass between range units and a normalized 0 to 1 form, clamped on the way. Listeners
 * registered for NID_VALUE_CHANGE receive both forms in one payload, which ValueRecorder collects
 * for comparison.
 */
#include "ControlTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Notification/Notification.h"

#include <gtest/gtest.h>

#include <vector>

namespace KX::ControlTesting {
namespace {

struct RangeCase {
    double minimum;
    double maximum;
    int32_t scale;
    double value;
    double normalized;
};

// Linear cases are (value - minimum) / (maximum - minimum) after clamping. With the ends swapped,
// 15 is clamped to 10 and gives 0, while -5 is clamped to 0 and gives (0 - 10) / (0 - 10) = 1.
// Equal ends give 0 instead of dividing by zero. On the logarithmic scale 632.455532 is the
// geometric mean of 20 and 20000, hence 0.5.
TEST(ControlValues, RangeConversions)
{
    const RangeCase cases[] = {
        {0.0, 100.0, LControl::kLinearScale, 25.0, 0.25},
        {0.0, 100.0, LControl::kLinearScale, 150.0, 1.0},
        {10.0, 0.0, LControl::kLinearScale, 15.0, 0.0},   // min above max: clamped into [0, 10] first
        {10.0, 0.0, LControl::kLinearScale, -5.0, 1.0},
        {7.0, 7.0, LControl::kLinearScale, 7.0, 0.0},
        {20.0, 20000.0, LControl::kLogarithmicScale, 632.455532, 0.5},
        {20.0, 20000.0, LControl::kLogarithmicScale, 5.0, 0.0},
    };
    for (const RangeCase& c : cases) {
        const RCPtr<LControl> control = MakeControl(nullptr, "value");
        ASSERT_EQ(control->SetRange(c.minimum, c.maximum, c.scale), S_OK);
        EXPECT_NEAR(control->ValueToNormalized(c.value), c.normalized, 1e-7) << c.minimum << ".." << c.maximum << " at " << c.value;
    }
    const RCPtr<LControl> control = MakeControl(nullptr, "log");
    control->SetRange(20.0, 20000.0, LControl::kLogarithmicScale);
    EXPECT_NEAR(control->NormalizedToValue(0.5), 632.4555320336759, 1e-9);
    // The value makes a round trip through the normalized form, log(100) / log(1000) = 2/3, and
    // has to come back as 2000.
    EXPECT_NEAR(control->SetValue(2000.0), 2000.0, 1e-9);
}

TEST(ControlValues, RefusedRangesChangeNothing)
{
    const RCPtr<LControl> control = MakeControl(nullptr, "value");
    ASSERT_EQ(control->SetRange(1.0, 10.0, LControl::kLinearScale), S_OK);
    const struct {
        double minimum, maximum;
        // The first three rows give scale 1 an end that is zero or negative, which has no
        // logarithm. The last two reuse the accepted ends 1 and 10, so the scale alone is the
        // reason for the refusal.
        int32_t scale;
    } refused[] = {{0.0, 10.0, 1}, {-1.0, 10.0, 1}, {1.0, 0.0, 1}, {1.0, 10.0, 2}, {1.0, 10.0, -1}};
    for (const auto& r : refused)
        EXPECT_EQ(control->SetRange(r.minimum, r.maximum, r.scale), E_INVALIDARG);
    EXPECT_EQ(control->GetRangeMinimum(), 1.0);
    EXPECT_EQ(control->GetRangeMaximum(), 10.0);
    EXPECT_EQ(control->GetRangeScale(), LControl::kLinearScale);
}

// With both ends at 0, any normalized value maps to 0, and 5.0 is clamped to 0 before it is
// returned.
TEST(ControlValues, ANewControlHasTheRangeZeroToZero)
{
    const RCPtr<LControl> control = MakeControl(nullptr, "value");
    control->SetNormalizedValue(0.8);
    EXPECT_EQ(control->NormalizedToValue(control->GetNormalizedValue()), 0.0);
    EXPECT_EQ(control->SetValue(5.0), 0.0);
}

// Keeps the values of each notification in the order of arrival. A payload of another type is
// recorded as -1 in both lists, a value the range 0 to 50 cannot produce, so it would show up as a
// mismatch.
class ValueRecorder : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        const auto* value = dynamic_cast<const LValueParam*>(notification->GetPayload().Get());
        values.push_back(value ? value->m_normalizedValue : -1.0);
        rangeValues.push_back(value ? value->m_rangeValue : -1.0);
    }
    std::vector<double> values;
    std::vector<double> rangeValues;
};

// The value is clamped before it is compared with the current one. 1.7 becomes 1.0 and is sent,
// the following 1.0 is no change and stays silent, and -3.0 becomes 0.0 and is sent: two
// notifications for three calls.
TEST(ControlValues, ValueChangesAreSentOnlyWhenTheValueChanges)
{
    const RCPtr<LControl> control = MakeControl(nullptr, "value");
    control->SetRange(0.0, 50.0, LControl::kLinearScale);
    const RCPtr<ValueRecorder> recorder(new ValueRecorder());
    ASSERT_GE(control->RegisterClient(recorder, NID_VALUE_CHANGE, 0), 0);
    EXPECT_EQ(control->SetNormalizedValue(1.7), 1.0);
    EXPECT_EQ(control->SetNormalizedValue(1.0), 1.0);
    EXPECT_EQ(control->SetNormalizedValue(-3.0), 0.0);
    EXPECT_EQ(recorder->values, (std::vector<double>{1.0, 0.0}));
    EXPECT_EQ(recorder->rangeValues, (std::vector<double>{50.0, 0.0}));
    control->UnregisterClientFromAll(recorder);
}

// Axes are 0 and 1; 2 is refused. A second begin on a running axis must not add another idle
// request, or the single stop would leave one behind and the count would not return to 0.
TEST(ControlValues, AutoScrollStartsAndStopsIdleWork)
{
    const RCPtr<LControl> control = MakeControl(nullptr, "scroller");
    EXPECT_EQ(control->StopAutoScroll(0), S_FALSE);
    EXPECT_EQ(control->BeginAutoScroll(1, 40.0, 0.0, 300.0, control), S_OK);
    EXPECT_EQ(control->BeginAutoScroll(1, 80.0, 0.0, 300.0, control), S_OK);
    EXPECT_TRUE(control->IsAutoScrolling(1));
    EXPECT_EQ(control->GetIdleRequestCount(), 1) << "one idle request per scrolling axis";
    EXPECT_EQ(control->StopAutoScroll(1), S_OK);
    EXPECT_EQ(control->GetIdleRequestCount(), 0);
    EXPECT_EQ(control->BeginAutoScroll(2, 1.0, 0.0, 1.0, control), E_INVALIDARG);
}

TEST(ControlValues, ClicksByButton)
{
    const RCPtr<LControl> control = MakeControl(nullptr, "button");
    EXPECT_EQ(control->OnClick(LMouseButtonParam::Create(MouseButtons::kLeft, {1, 1}, 0, 0, 0, 0)), S_OK);
    EXPECT_EQ(control->OnClick(LMouseButtonParam::Create(3, {1, 1}, 0, 0, 0, 0)), E_INVALIDARG);
    EXPECT_THROW(control->PerformEdit(2), std::exception);
    // An index without a look still yields a readable name, with the index padded to two digits.
    EXPECT_EQ(ToUtf8(control->GetLookName(3)), "Undefined Look Index 03:");
}

} // namespace
} // namespace KX::ControlTesting
