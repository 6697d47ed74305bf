// The progress bar: the overlay's width and the whole percentage, the time estimate from the
// average rate since estimating began with its sample moved at most once a second, and the time
// texts built from the framework's string table.

#include "LevelMeterTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

#include <limits>

namespace KX::Testing {
namespace {

// Drives a progress bar through its public setters and reads the outcome back from its child
// controls. The constructor hangs a 300 x 300 panel in the test application, and MakeBar puts each
// bar under it with the overlay and, if wanted, the two labels. Time is the application's now
// field, which moves only when a test writes it, so rates and estimates come out exact. The
// helpers find the children by name, so the names given in MakeBar and those asked for by the
// helpers must stay the same.
class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest()
    {
        view = Create(*app, Spec(kPanelClassName, u"view", {0, 0, 300, 300}));
        view->SetRect({0, 0, 300, 300});
    }
    // The overlay starts at the bar's full width, so a narrower or hidden overlay later is the
    // bar's own doing. Without labels the overlay is the only child.
    RCPtr<LProgressBar> MakeBar(double width, bool withLabels = true)
    {
        ControlSpec spec = Spec(kProgressBarClassName, NextName(u"bar"), {0, 0, width, 10});
        spec.children.push_back(MakeDescriptor(Spec(kPanelClassName, u"activeOverlay", {0, 0, width, 10})));
        if (withLabels) {
            spec.children.push_back(MakeDescriptor(Spec(LLabel::kSkinClassName, u"percentCompleteLabel", {0, 0, 40, 10})));
            spec.children.push_back(MakeDescriptor(Spec(LLabel::kSkinClassName, u"timeRemainingLabel", {40, 0, 200, 10})));
        }
        return CreateAs<LProgressBar>(*app, spec, view);
    }
    static std::string Percentage(const RCPtr<LProgressBar>& bar)
    {
        return Narrow(bar->GetChildControl(WideString(u"percentCompleteLabel"))->GetText());
    }
    static std::string TimeText(const RCPtr<LProgressBar>& bar)
    {
        return Narrow(bar->GetChildControl(WideString(u"timeRemainingLabel"))->GetText());
    }
    static RCPtr<LControl> Overlay(const RCPtr<LProgressBar>& bar)
    {
        return bar->GetChildControl(WideString(u"activeOverlay"));
    }
    // The value reached at that application time.
    void At(const RCPtr<LProgressBar>& bar, double time, double value)
    {
        // The clock goes first, because the estimate is made while the value is being set and
        // reads the time then.
        app->now = time;
        bar->SetNormalizedValue(value);
    }

    // Siblings need names of their own.
    const char16_t* NextName(const char16_t* stem)
    {
        // The number is the count before the push, so the first name made from "bar" is bar0 and
        // the next bar1.
        names.push_back(WideString(stem) + WideString::Format(u"%d", int(names.size())));
        return names.back().GetConstBuffer();
    }

    RCPtr<MeterApp> app{new MeterApp()};
    RCPtr<LControl> view;
    // A deque leaves its elements where they are when it grows at the end, so the buffers NextName
    // handed out earlier stay valid. A vector could move the strings.
    std::deque<WideString> names;
};

TEST_F(ProgressBarTest, TheOverlayAndThePercentageFollowTheFractionDone)
{
    // The overlay is rounded to whole pixels and the percentage to whole percents, each by itself.
    // 0.04 of 10 is 0.4 px, which rounds to 0 and hides the overlay while the label says 4. 0.996
    // of 200 is 199.2, so the overlay stops at 199 although 99.6 percent already reads as 100.
    const struct {
        double width;
        double value;
        bool shown;
        double overlay;
        const char* percent;
    } cases[] = {
        {200, 0.0, false, 0, "0"},   {200, 1.0, true, 200, "100"}, {10, 0.25, true, 3, "25"}, // 2.5 px rounds up
        {10, 0.04, false, 0, "4"},   {200, 0.333, true, 67, "33"}, {200, 0.996, true, 199, "100"},
    };
    for (const auto& c : cases) {
        const RCPtr<LProgressBar> bar = MakeBar(c.width);
        ASSERT_TRUE(bar);
        // Half way first, so that the overlay is showing and the case with 0.0 is a real change
        // that has to hide it again.
        bar->SetNormalizedValue(0.5);
        bar->SetNormalizedValue(c.value);
        EXPECT_EQ(Shown(Overlay(bar)), c.shown) << c.value << " of " << c.width;
        if (c.shown) {
            EXPECT_EQ(Overlay(bar)->GetSize().x, c.overlay) << c.value << " of " << c.width;
        }
        EXPECT_EQ(Percentage(bar), c.percent) << c.value;
    }
}

TEST_F(ProgressBarTest, ACreatedBarShowsNothingDoneOnARangeOf0To100)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    EXPECT_FALSE(Shown(Overlay(bar)));
    EXPECT_EQ(Percentage(bar), "0");
    EXPECT_FALSE(Shown(bar->GetChildControl(WideString(u"timeRemainingLabel")))) << "until the first estimate";
    EXPECT_EQ(bar->GetRangeMinimum(), 0.0);
    EXPECT_EQ(bar->GetRangeMaximum(), 100.0);
    EXPECT_TRUE(bar->IsNotFocusable(false));
    bar->SetValue(40);
    EXPECT_EQ(bar->GetNormalizedValue(), 0.4);
}

TEST_F(ProgressBarTest, TheEstimateIsTheAverageRateSinceEstimatingBegan)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    // Progress made before estimating starts must not count. The rate runs from 0.2 at 100;
    // measured from 0 it would be 0.6 in 10 seconds and the text would say 7 seconds.
    At(bar, 100.0, 0.2);
    bar->SetEstimating(true);
    At(bar, 110.0, 0.6);
    EXPECT_EQ(TimeText(bar), "10 Seconds Remaining") << "(1 - 0.6) / (0.4 / 10)";
    EXPECT_TRUE(Shown(bar->GetChildControl(WideString(u"timeRemainingLabel"))));
    At(bar, 115.0, 0.8);
    EXPECT_EQ(TimeText(bar), "5 Seconds Remaining") << "0.2 / (0.6 / 15)";
}

TEST_F(ProgressBarTest, ReachingTheEndShowsZeroSecondsAndEndsEstimating)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    At(bar, 100.0, 0.0);
    bar->SetEstimating(true);
    At(bar, 104.0, 0.5);
    // Nothing is left to do, so the estimate is 0 / (1 / 8) = 0. The same call writes that text
    // and then switches estimating off.
    At(bar, 108.0, 1.0);
    EXPECT_EQ(TimeText(bar), "0 Seconds Remaining");
    EXPECT_FALSE(bar->IsEstimating());
    EXPECT_TRUE(Shown(bar->GetChildControl(WideString(u"timeRemainingLabel")))) << "the last estimate stays";
}

// The sample only says whether progress was made since it was taken, and it moves on only after
// more than a second; the rate is always the average since the start.
TEST_F(ProgressBarTest, TheSampleMovesAtMostOnceASecond)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    At(bar, 100.0, 0.0);
    bar->SetEstimating(true);
    // Times and values are binary fractions, so the halves are exact and show the rounding: 3.5
    // becomes 4 here, and 2.5 becomes 3 further down.
    At(bar, 100.5, 0.125);
    EXPECT_EQ(TimeText(bar), "4 Seconds Remaining") << "0.875 / (0.125 / 0.5) = 3.5, rounded up";
    At(bar, 100.75, 0.25);
    EXPECT_EQ(TimeText(bar), "2 Seconds Remaining") << "within the second: a second estimate";
    // The value falls from 0.25 to 0.1875, yet there is an estimate, because it is compared with
    // the sample of 0 from the start and not with the last value. The result is about 3.8.
    At(bar, 100.875, 0.1875);
    EXPECT_EQ(TimeText(bar), "4 Seconds Remaining") << "still above the sample taken at the start: 0.8125 / (0.1875 / 0.875)";
    // One and a half seconds after the sample was taken, this call both estimates and moves the
    // sample, which raises the bar for the calls that follow.
    At(bar, 101.5, 0.375);
    EXPECT_EQ(TimeText(bar), "3 Seconds Remaining") << "0.625 / (0.375 / 1.5) = 2.5; the sample moves to 0.375";
    At(bar, 101.75, 0.3125);
    EXPECT_EQ(TimeText(bar), "3 Seconds Remaining") << "below the new sample: no estimate (the old one would give 4)";
    At(bar, 102.0, 0.375);
    EXPECT_EQ(TimeText(bar), "3 Seconds Remaining") << "not above the sample: no estimate";
    // The clock is the same as in the call before. The elapsed time counts from the start at 100,
    // so 2 seconds have passed and only the progress decides.
    At(bar, 102.0, 0.5);
    EXPECT_EQ(TimeText(bar), "2 Seconds Remaining") << "0.5 / (0.5 / 2)";
}

TEST_F(ProgressBarTest, NoTimePassedOrNoProgressGivesNoEstimate)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    At(bar, 100.0, 0.2);
    bar->SetEstimating(true);
    // The elapsed time is 0, so a rate would be 0.3 / 0. The label has to stay hidden instead.
    At(bar, 100.0, 0.5);
    EXPECT_FALSE(Shown(bar->GetChildControl(WideString(u"timeRemainingLabel")))) << "no time passed";
    At(bar, 103.0, 0.1);
    EXPECT_FALSE(Shown(bar->GetChildControl(WideString(u"timeRemainingLabel")))) << "going back is no progress";
}

TEST_F(ProgressBarTest, SwitchingEstimatingOnTwiceDoesNotRestartIt)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    At(bar, 100.0, 0.2);
    bar->SetEstimating(true);
    // Only the clock moves here, so the second switch finds the value still at 0.2. A restart
    // would see 0.4 done in 5 seconds, and 0.4 / 0.08 = 5.
    app->now = 105.0;
    bar->SetEstimating(true);
    At(bar, 110.0, 0.6);
    EXPECT_EQ(TimeText(bar), "10 Seconds Remaining") << "a restart at 105 would have given 5";

    // Off and on again is a new start, with the value then reached as its base: 0.2 in 4 seconds
    // is 0.05 a second, and 0.2 / 0.05 = 4.
    bar->SetEstimating(false);
    app->now = 200.0;
    bar->SetEstimating(true);
    At(bar, 204.0, 0.8);
    EXPECT_EQ(TimeText(bar), "4 Seconds Remaining") << "switched on again: from 0.6 at 200";
}

TEST_F(ProgressBarTest, TheTimeTextsFromTheFrameworkTable)
{
    const RCPtr<LProgressBar> bar = MakeBar(100);
    // Leading units that are zero are left out, but a zero after a larger unit is written, and
    // only 1 takes the singular. Negative times read as 0. The largest value is 596523 * 3600 =
    // 2147482800 with 847 left over, which is 14 * 60 + 7.
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {3725, "1 Hour 2 Minutes 5 Seconds Remaining"},
        {7200, "2 Hours 0 Minutes 0 Seconds Remaining"},
        {3600, "1 Hour 0 Minutes 0 Seconds Remaining"},
        {3661, "1 Hour 1 Minute 1 Second Remaining"},
        {61, "1 Minute 1 Second Remaining"},
        {120, "2 Minutes 0 Seconds Remaining"},
        {45, "45 Seconds Remaining"},
        {1, "1 Second Remaining"},
        {0, "0 Seconds Remaining"},
        {-5, "0 Seconds Remaining"},
        {std::numeric_limits<int32_t>::max(), "596523 Hours 14 Minutes 7 Seconds Remaining"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Narrow(bar->FormatTimeRemaining(c.seconds)), c.text) << c.seconds;
        bar->SetTimeRemaining(c.seconds);
        EXPECT_EQ(TimeText(bar), c.text) << c.seconds;
    }
}

TEST_F(ProgressBarTest, AnEstimateTooLargeFor32BitsIsClampedBeforeItIsFormatted)
{
    // Converting a double outside the range of int32_t is undefined in C++, so the limit has to be
    // applied before the conversion. Halves round up, so 2147483646.5 just reaches the maximum,
    // and anything below zero gives 0.
    EXPECT_EQ(LProgressBar::ClampedSeconds(1e15), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(LProgressBar::ClampedSeconds(2147483647.4), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(LProgressBar::ClampedSeconds(2147483646.5), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(LProgressBar::ClampedSeconds(9.5), 10);
    EXPECT_EQ(LProgressBar::ClampedSeconds(-3.0), 0);

    const RCPtr<LProgressBar> bar = MakeBar(100);
    At(bar, 100.0, 0.0);
    bar->SetEstimating(true);
    At(bar, 1100.0, 1e-12);
    EXPECT_EQ(TimeText(bar), "596523 Hours 14 Minutes 7 Seconds Remaining") << "1e15 s clamped to 2^31 - 1";
}

TEST_F(ProgressBarTest, ABarWithoutLabelsStillShowsItsProgress)
{
    const RCPtr<LProgressBar> bar = MakeBar(50, false);
    EXPECT_EQ(bar->SetTimeRemaining(10), S_FALSE);
    At(bar, 100.0, 0.0);
    bar->SetEstimating(true);
    // The estimate is due here as well, with half done in 1.5 seconds, so this also runs that path
    // with no label to write to.
    At(bar, 101.5, 0.5);
    EXPECT_EQ(Overlay(bar)->GetSize().x, 25);
}

} // namespace
} // namespace KX::Testing
