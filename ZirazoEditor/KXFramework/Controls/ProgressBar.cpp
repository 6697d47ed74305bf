/*
 * Turns the control's position in [0, 1] into an overlay width, a percentage text and, while
 * estimating, a time text. Initialize looks up the child parts and the words, and a part that is
 * not found is skipped later. From then on OnValueChanged drives the display: Estimate works from
 * the start and sample fields set by SetEstimating and sends its seconds through ClampedSeconds to
 * SetTimeRemaining. Reaching the full value ends estimating, so a further run needs
 * SetEstimating(true) again.
 */
#include "KXFramework/Controls/ProgressBar.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/LevelMeterParts.h"
#include "KXFramework/Controls/Panel.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace KX {

namespace {

// The sample moves on only after this many seconds, so that the rate stays an average.
constexpr double kSampleInterval = 1.0;

// Null both when no child has the name and when the child is of another type, which is why the
// users of these parts test them first.
template <class T>
RCPtr<T> ChildAs(const LControl& bar, const char16_t* name)
{
    return RCPtr<T>(dynamic_cast<T*>(bar.GetChildControl(LControl::Text(name)).Get()));
}

// The application's own table holds the framework's texts; without one the framework's
// built-in table stands in for it.
ConstRCPtr<LStringTable> ApplicationStrings()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!app)
        return {};
    if (app->GetApplicationStringTable())
        return app->GetApplicationStringTable();
    const RCPtr<LControlFactory>& factory = app->GetControlFactory();
    return factory ? ConstRCPtr<LStringTable>(factory->GetFrameworkStringTable()) : ConstRCPtr<LStringTable>();
}

LControl::Text Number(int32_t value)
{
    return LControl::Text::Format(u"%d", value);
}

} // namespace

LProgressBar::LProgressBar(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LProgressBar::~LProgressBar() = default;

// ---------------------------------------------------------------- creation

HRESULT LProgressBar::Initialize()
{
    const HRESULT result = LControl::Initialize();
    CreateHandler();
    m_activeOverlay = ChildAs<LPanel>(*this, u"activeOverlay");
    m_timeRemainingLabel = ChildAs<LLabel>(*this, u"timeRemainingLabel");
    // The label stays hidden until the first SetTimeRemaining, since there is no estimate to show
    // yet.
    if (m_timeRemainingLabel)
        m_timeRemainingLabel->SetVisible(false);
    m_percentCompleteLabel = ChildAs<LLabel>(*this, u"percentCompleteLabel");
    ReadTimeTexts();
    SetNormalizedValue(0.0);
    SetRange(0.0, 100.0, kLinearScale);
    return result;
}

void LProgressBar::ReadTimeTexts()
{
    const ConstRCPtr<LStringTable> table = ApplicationStrings();
    if (!table)
        return;
    // Each entry refers to a member of m_texts, so the loop below fills the members in place; a
    // failed lookup leaves that word empty and the others are still read.
    const struct {
        const char16_t* id;
        Text& text;
    } entries[] = {
        {u"HOURS_SINGULAR", m_texts.hour},     {u"HOURS_PLURAL", m_texts.hours},
        {u"MINUTES_SINGULAR", m_texts.minute}, {u"MINUTES_PLURAL", m_texts.minutes},
        {u"SECONDS_SINGULAR", m_texts.second}, {u"SECONDS_PLURAL", m_texts.seconds},
        {u"REMAINING", m_texts.remaining},
    };
    for (const auto& entry : entries)
        if (!table->GetString(Text(entry.id), entry.text))
            entry.text = Text();
}

void LProgressBar::PostInitialize()
{
    SetNotFocusable(true);
    OnValueChanged();
}

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- progress

void LProgressBar::OnValueChanged()
{
    const double percent = GetNormalizedValue() * 100.0;
    ShowOverlay(percent);
    ShowPercentage(percent);
    if (m_estimating)
        Estimate();
}

void LProgressBar::ShowOverlay(double percent)
{
    // The width follows the bar's size at this moment: a bar 200 wide at 25 percent gets an
    // overlay of 50.
    if (m_activeOverlay)
        MeterParts::ShowAtLength(*m_activeOverlay, 0, MeterParts::Nearest(GetSize().x * percent / 100.0));
}

void LProgressBar::ShowPercentage(double percent)
{
    if (m_percentCompleteLabel)
        m_percentCompleteLabel->SetText(Text::FromDouble(percent, 0));
}

// The rate is the average since estimating began; the sample only tells whether progress was
// made since it was taken.
void LProgressBar::Estimate()
{
    const double now = ControlClock::GetTime();
    const double value = GetNormalizedValue();
    // The sample begins at the start point and moves only forward, so passing this test also means
    // that value and time lie beyond the start, and the rate below is positive with no division by
    // zero. A value that falls back gives no new estimate until it passes the sample again.
    if (value - m_sampleValue > 0.0 && now - m_sampleTime > 0.0) {
        if (now - m_sampleTime > kSampleInterval) {
            m_sampleTime = now;
            m_sampleValue = value;
        }
        // Started at 0.2 and now at 0.5 after 30 seconds, the rate is 0.01 per second and the
        // remaining 0.5 takes 50 seconds.
        const double rate = (value - m_startValue) / (now - m_startTime);
        SetTimeRemaining(ClampedSeconds((1.0 - value) / rate));
    }
    // Tested after the estimate, so the step that reaches 1.0 still shows zero seconds before
    // estimating stops.
    if (value >= 1.0)
        m_estimating = false;
}

void LProgressBar::SetEstimating(bool on)
{
    if (on == m_estimating)
        return;
    m_estimating = on;
    if (!on)
        return;
    // Start and sample must be set together, because Estimate relies on the sample never lying
    // before the start.
    m_startTime = m_sampleTime = ControlClock::GetTime();
    m_startValue = m_sampleValue = GetNormalizedValue();
}

int32_t LProgressBar::ClampedSeconds(double seconds)
{
    constexpr double kLargestWholeSeconds = std::numeric_limits<int32_t>::max();
    const double rounded = MeterParts::Nearest(seconds);
    // NaN and out-of-range values are caught before the cast, since converting them to int32_t is
    // undefined; 3e9 seconds gives 2147483647.
    if (std::isnan(rounded) || rounded < 0.0)
        return 0;
    return rounded >= kLargestWholeSeconds ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(rounded);
}

// ---------------------------------------------------------------- the time text

HRESULT LProgressBar::SetTimeRemaining(int32_t seconds)
{
    if (!m_timeRemainingLabel)
        return S_FALSE;
    m_timeRemainingLabel->SetVisible(true);
    return m_timeRemainingLabel->SetText(FormatTimeRemaining(seconds)) ? S_OK : S_FALSE;
}

LControl::Text LProgressBar::FormatTimeRemaining(int32_t total) const
{
    const Text space(u" ");
    if (total == 0)
        return Text(u"0") + space + m_texts.seconds + space + m_texts.remaining;
    // 3725 splits into 1 hour, 2 minutes and 5 seconds; a negative total fails all the comparisons
    // and reads as zero seconds.
    const int32_t hours = total >= 3600 ? total / 3600 : 0;
    const int32_t minutes = total >= 3600 ? (total % 3600) / 60 : (total >= 60 ? total / 60 : 0);
    const int32_t seconds = total >= 60 ? total % 60 : (total >= 1 ? total : 0);
    Text text;
    if (hours > 0) {
        text += Number(hours) + space + (hours == 1 ? m_texts.hour : m_texts.hours) + space;
        // Zero minutes are written out only after hours, so 3605 reads as 1 hour, 0 minutes, 5
        // seconds, while 45 shows seconds alone.
        if (minutes == 0)
            text += Text(u"0") + space + m_texts.minutes + space;
    }
    if (minutes > 0)
        text += Number(minutes) + space + (minutes == 1 ? m_texts.minute : m_texts.minutes) + space;
    return text + Number(seconds) + space + (seconds == 1 ? m_texts.second : m_texts.seconds) + space + m_texts.remaining;
}

} // namespace KX
