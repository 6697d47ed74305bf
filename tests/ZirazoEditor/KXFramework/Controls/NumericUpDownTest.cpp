// The number field: formatting, the filter, validation (form checks, clamping, the read-back of a
// value with more digits than shown, readings that are not finite), SetRange's codes, stepping by
// the arrow keys and the buttons, and the create parameters in their order.

#include "NumericUpDownTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KX::Testing {
namespace {

// Drives a number field, made by the control factory and placed in a root window, through its text
// box, buttons, keys and create parameters, and compares its value, shown text and recorded
// changes. Tests that start from a known state call Prepare, then Enter for typed text, or
// PressKey or a click followed by Idle for steps, and read the value after the clock has moved and
// the window has worked through its key queue. Make swaps in a field from another descriptor and
// renews the window and the recorder with it.
class NumericUpDownTest : public ::testing::Test {
protected:
    void SetUp() override { Make(NumberFieldDescriptor()); }
    void TearDown() override
    {
        // When the factory yields no number field, Make stops at its assertion before creating a
        // window, so the pointer can still be null here.
        if (window)
            window->ReleaseInternalReferences();
    }
    void Make(const RCPtr<LControlDescriptor>& descriptor)
    {
        // SetUp has already built a window when a test calls Make itself; the old one lets go of
        // its internal references before the pointers move on to new objects.
        if (window)
            window->ReleaseInternalReferences();
        field = RCPtr<LNumericUpDown>(dynamic_cast<LNumericUpDown*>(app->GetControlFactory()->CreateControl(descriptor, {}).Get()));
        ASSERT_TRUE(field);
        window = RCPtr<LRootWindow>(new LRootWindow());
        window->SetRootControl(RCPtr<LControl>(field));
        // A recorder registers with one field in its constructor, so a new field needs a new
        // recorder.
        values = RCPtr<ValueRecorder>(new ValueRecorder(RCPtr<LControl>(field)));
    }
    // Range, places and value, with the records of the set-up cleared.
    void Prepare(double minimum, double maximum, int32_t places, double value)
    {
        ASSERT_EQ(field->SetRange(minimum, maximum, 0), S_OK);
        field->SetDecimalPlaces(places);
        field->SetValue(value);
        // Cleared last, because setting the value above can itself be recorded; whatever a test
        // finds afterwards comes from its own actions.
        values->values.clear();
    }
    LTextBox& Box() { return *field->GetTextBox(); }
    std::string Shown() { return Narrow(Box().GetText()); }
    // The text as if typed and confirmed with Enter.
    void Enter(const char16_t* text)
    {
        Box().SetText(LControl::Text(text), false);
        Box().Validate();
    }
    // Hands the key straight to the field's OnKeyDown instead of sending it through the window, so
    // the focus plays no part.
    void PressKey(uint32_t code)
    {
        KeyCode key;
        key.code = code;
        field->OnKeyDown(RCPtr<LKeyParam>(new LKeyParam(key, 1)));
    }
    // Time passes and the window runs its idle step.
    void Idle(double seconds)
    {
        // The clock moves first, so that work falling due within these seconds is already due when
        // the queue is processed.
        app->now += seconds;
        window->ProcessKeyQueue(true);
    }

    // Declared first, so this reference is dropped last, after those to the recorder, the window
    // and the field.
    RCPtr<NumberFieldApp> app{new NumberFieldApp()};
    RCPtr<LNumericUpDown> field;
    RCPtr<LRootWindow> window;
    RCPtr<ValueRecorder> values;
};

TEST_F(NumericUpDownTest, FormatsTheValueWithItsDecimalPlaces)
{
    struct Case {
        double minimum, maximum;
        int32_t places;
        double value;
        const char* text;
    };
    // Halves round away from zero: 63.5 shows as 64, 2.5 as 3 and -2.5 as -3, where rounding to
    // even would give 2 and -2.
    const Case cases[] = {
        {0, 1, 3, 0.5, "0.500"}, {0, 10, 0, 7, "7"}, {-1, 1, 1, -0.5, "-0.5"}, {0, 127, 0, 63.5, "64"}, {1, 64, 2, 64, "64.00"},
        {-10, 10, 0, 2.5, "3"}, {-10, 10, 0, -2.5, "-3"},
    };
    for (const Case& c : cases) {
        Prepare(c.minimum, c.maximum, c.places, c.value);
        EXPECT_EQ(Narrow(field->FormatValue()), c.text) << c.value << " at " << c.places;
        EXPECT_EQ(Shown(), c.text);
    }
}

// The separators and the minus always: dropped by the filter, "64,5" would read as 645 and "-5"
// as 5; kept, a negative number is clamped to the minimum and a fraction is judged whole.
TEST_F(NumericUpDownTest, TheFilterLetsThroughBothSeparatorsAndTheMinus)
{
    // A range without negative numbers and no decimal places gets the same filter as -5 to 5 with
    // two places below: neither setting narrows it.
    Prepare(0, 10, 0, 0);
    EXPECT_EQ(Narrow(Box().GetCharacterFilter()), "0123456789.,-");
    EXPECT_TRUE(Box().FilterAllows());
    Prepare(-5, 5, 2, 0);
    EXPECT_EQ(Narrow(Box().GetCharacterFilter()), "0123456789.,-");
    Prepare(0, 127, 0, 64);
    Enter(u"-5");
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 0.0);
    EXPECT_EQ(Shown(), "0");
}

// A German player's decimal comma is the decimal point; a text that is no number in the field's
// form (a fraction where none is shown, junk after the digits, two separators) keeps the value
// instead of becoming the number its digits would spell.
TEST_F(NumericUpDownTest, TheDecimalCommaIsAPointAndNoTextBecomesAnotherNumber)
{
    struct Case {
        double maximum;
        int32_t places;
        const char16_t* typed;
        const char* shown;
    };
    const Case cases[] = {
        {1, 3, u"0,5", "0.500"}, {1, 3, u"0.5", "0.500"}, {1, 3, u",25", "0.250"}, {1, 3, u" 0,75 ", "0.750"},
        {1, 3, u"1,", "1.000"}, {1, 3, u"0,5,", "0.100"}, {1, 3, u"0.5,1", "0.100"}, {1, 3, u"0,5abc", "0.100"},
        {1, 3, u"1e-1", "0.100"}, {1, 3, u"0x1", "0.100"}, {1, 3, u"abc", "0.100"}, {1, 3, u",", "0.100"},
        {127, 0, u"64,5", "1"}, {127, 0, u"64.5", "1"}, {127, 0, u"64", "64"}, {127, 0, u"645", "127"},
    };
    for (const Case& c : cases) {
        // The starting value differs from what the accepted texts give, so a refused text shows up
        // as 0.100 or 1. The text 645 is a proper number and is not refused but clamped to 127.
        Prepare(0, c.maximum, c.places, c.places > 0 ? 0.1 : 1);
        Enter(c.typed);
        EXPECT_EQ(Shown(), c.shown) << Narrow(WideString(c.typed));
    }
}

TEST_F(NumericUpDownTest, MalformedTextRevertsToTheCurrentValue)
{
    // A lone sign, a sign in the wrong place, a doubled point and an empty text all count as no
    // number, and falling back to 3 is not a change, so nothing is recorded.
    for (const char16_t* typed : {u"-", u"1-2", u"1.2.3", u".", u"", u"--3", u"4-"}) {
        Prepare(-10, 10, 2, 3);
        Enter(typed);
        EXPECT_EQ(Shown(), "3.00") << Narrow(WideString(typed));
        EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 3.0);
        EXPECT_TRUE(values->values.empty()) << Narrow(WideString(typed));
    }
}

TEST_F(NumericUpDownTest, AReadingThatIsNotFiniteKeepsTheValue)
{
    // The text 1e999 spells a number but is too large for a double and reads as infinity, so
    // checking for the words alone would not be enough.
    for (const char16_t* typed : {u"nan", u"inf", u"-inf", u"1e999", u"infinity"}) {
        Prepare(-10, 10, 2, 3);
        Enter(typed);
        EXPECT_EQ(Shown(), "3.00") << Narrow(WideString(typed));
        // The same text by the second route, set on the field rather than typed into its box.
        // Other text without a number gives 0 on this route, as abc does further down, but a
        // reading that is not finite leaves the 3 alone.
        field->SetText(LControl::Text(typed));
        EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 3.0) << Narrow(WideString(typed));
        EXPECT_TRUE(values->values.empty()) << Narrow(WideString(typed));
    }
}

// A listener of the field's own NID_TEXTBOX_VALIDATING that replaces the typed text.
class TextReplacer : public LNotificationClient {
public:
    TextReplacer(const RCPtr<LControl>& field, const char16_t* replacement, bool accept)
        : m_replacement(replacement), m_accept(accept)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(field.Get()), NID_TEXTBOX_VALIDATING, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // The payload is handed out as const, yet a listener answers by writing into it; the cast
        // makes the sender's own parameters writable.
        auto* params = const_cast<LTextValidationParams*>(dynamic_cast<const LTextValidationParams*>(notification->GetPayload().Get()));
        // Noted before the next line overwrites the text, so seen holds what was typed.
        seen.push_back(Narrow(params->m_text));
        params->m_text = WideString(m_replacement);
        params->m_accepted = m_accept;
    }
    std::vector<std::string> seen;

protected:
    // Protected, so an instance cannot live on the stack or be deleted directly; tests hold it in
    // an RCPtr, which also keeps the listener alive while the text is validated.
    ~TextReplacer() override = default;

private:
    const char16_t* m_replacement;
    bool m_accept;
};

TEST_F(NumericUpDownTest, AListenerReplacingTheTextWithNanKeepsTheValue)
{
    Prepare(-10, 10, 2, 3);
    // The typed 7 would be a valid value. That the field stays at 3 shows that the replacement is
    // what gets read, and that accepting a text does not spare it the number check.
    const RCPtr<TextReplacer> replacer(new TextReplacer(RCPtr<LControl>(field), u"nan", true));
    Enter(u"7");
    EXPECT_EQ(replacer->seen, std::vector<std::string>{"7"}) << "the listener sees the text as typed";
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 3.0);
    EXPECT_EQ(Shown(), "3.00");
    EXPECT_TRUE(values->values.empty());
}

TEST_F(NumericUpDownTest, AListenerRejectingTheTextLeavesTextAndValue)
{
    Prepare(0, 10, 0, 3);
    const RCPtr<TextReplacer> replacer(new TextReplacer(RCPtr<LControl>(field), u"8", false));
    Box().SetText(LControl::Text(u"7"), false);
    // The refusal holds the focus in the box, and the value becomes neither the typed 7 nor the
    // listener's 8.
    EXPECT_FALSE(Box().CanLoseFocus());
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 3.0);
}

TEST_F(NumericUpDownTest, AMinusPointFiveReadsAsMinusAHalfWithANegativeMinimum)
{
    Prepare(-1, 1, 2, 0.25);
    Enter(u"-.5");
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), -0.5);
    EXPECT_EQ(Shown(), "-0.50");
    EXPECT_EQ(values->values, std::vector<double>{-0.5});
}

TEST_F(NumericUpDownTest, AboveTheMaximumGivesTheMaximumFormattedEachTime)
{
    Prepare(0, 127, 0, 64);
    Enter(u"500");
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 127.0);
    EXPECT_EQ(Shown(), "127");
    // 900 is clamped to 127, which is already the value. No second change is recorded, but the box
    // must still be rewritten or it would go on showing 900.
    Enter(u"900");
    EXPECT_EQ(Shown(), "127") << "typed again at the maximum";
    EXPECT_EQ(values->values, std::vector<double>{127.0});
    Enter(u"-");
    EXPECT_EQ(Shown(), "127");
}

TEST_F(NumericUpDownTest, TypedLeadingZeroStaysWhenTheValueIsUnchanged)
{
    Prepare(0, 10, 0, 5);
    // 05 reads as 5, which is the current value and needs no clamping, so the box keeps the text
    // as typed.
    Enter(u"05");
    EXPECT_EQ(Shown(), "05");
    EXPECT_TRUE(values->values.empty());
}

TEST_F(NumericUpDownTest, AValueWithMoreDigitsEndsAsTheValueReadBackFromItsText)
{
    Prepare(0, 1, 3, 0);
    field->SetValue(0.12345);
    // One call gives two notifications: the box shows 0.123, and reading that text back sets the
    // value again. Both carry 0.123, so the recorder never sees the 0.12345 that was passed in.
    ASSERT_EQ(values->values.size(), 2u);
    EXPECT_DOUBLE_EQ(values->values[0], 0.123);
    EXPECT_DOUBLE_EQ(values->values[1], 0.123);
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 0.123);
    EXPECT_EQ(Shown(), "0.123");
}

TEST_F(NumericUpDownTest, SetRangeRefusesBadRangesAndKeepsThePosition)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(field->SetRange(10, 5, 0), E_FAIL);
    EXPECT_EQ(field->SetRange(nan, 5, 0), E_FAIL);
    EXPECT_EQ(field->SetRange(0, nan, 0), E_FAIL);
    // Scale 1 is logarithmic and cannot start at 0, so it is refused here and accepted below with
    // a minimum of 1. Scale 2 is refused as well.
    EXPECT_EQ(field->SetRange(0, 10, 1), E_INVALIDARG);
    EXPECT_EQ(field->SetRange(0, 10, 2), E_INVALIDARG);
    EXPECT_EQ(field->SetRange(1, 10, 1), S_OK);
    EXPECT_EQ(field->GetRangeScale(), 1);

    ASSERT_EQ(field->SetRange(0, 10, 0), S_OK);
    // The field keeps its position rather than its value: 0.5 is 5 in the range 0 to 10 and
    // becomes 50 once the range is 0 to 100.
    field->SetNormalizedValue(0.5);
    ASSERT_EQ(field->SetRange(0, 100, 0), S_OK);
    EXPECT_DOUBLE_EQ(field->GetNormalizedValue(), 0.5);
    EXPECT_EQ(Shown(), "50") << "the middle of the new range";
}

TEST_F(NumericUpDownTest, SetTextTakesANumberAndZeroForNoNumber)
{
    Prepare(-10, 10, 1, 3);
    // The leading number counts and the rest is ignored, unlike typed text, where junk after the
    // digits makes the box revert. The call returns false although the value was taken.
    EXPECT_FALSE(field->SetText(LControl::Text(u" 4.5xyz")));
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 4.5);
    field->SetText(LControl::Text());
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 4.5) << "an empty text names no number";
    field->SetText(LControl::Text(u"abc"));
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 0.0);
    field->SetText(LControl::Text(u"99"));
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 10.0);
}

TEST_F(NumericUpDownTest, UpAndDownClickTheButtonsAndStepByTheIncrement)
{
    Prepare(0, 10, 1, 5);
    field->increment = 0.5;
    // 0x20260000 is Up and 0x20280000 is Down. The key works through the button, which shows as
    // pressed; after the idle time the value has moved by one increment, from 5 to 5.5.
    PressKey(0x20260000u);
    EXPECT_TRUE(field->GetButtonUp()->IsPressShowing());
    Idle(0.2);
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 5.5);
    PressKey(0x20280000u);
    Idle(0.2);
    PressKey(0x20280000u);
    Idle(0.2);
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 4.5);
    EXPECT_EQ(Shown(), "4.5");
    EXPECT_EQ(values->values, (std::vector<double>{5.5, 5.0, 4.5}));

    // Shift+Up, a release and another key are the panel's.
    PressKey(0x20260000u | KeyCode::kShiftBit);
    // The code of Up without its 0x20000000 bit is the release of the key, which must not step a
    // second time.
    PressKey(0x00260000u);
    PressKey(0x20270000u);
    Idle(0.2);
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 4.5);
}

// The control editor's cells turn the buttons' auto-repeat off: a click and an arrow key still
// step once each; with auto-repeat on, the repeat signal is the step and the click adds none.
TEST_F(NumericUpDownTest, AClickStepsOnceWithOrWithoutAutoRepeat)
{
    struct Case {
        bool autoRepeat;
        double afterClick;
    };
    for (const Case c : {Case{false, 6.0}, Case{true, 6.0}}) {
        Prepare(0, 10, 1, 5);
        field->GetButtonUp()->m_autoRepeat = c.autoRepeat;
        field->GetButtonDown()->m_autoRepeat = c.autoRepeat;
        // With the default increment of 1, Up leads from 5 to 6 and Down back to 5. If the repeat
        // signal and the click both counted, this would end at 7.
        field->GetButtonUp()->SimulateClick();
        Idle(0.2);
        EXPECT_DOUBLE_EQ(field->GetCurrentValue(), c.afterClick) << "a click, auto-repeat " << c.autoRepeat;
        PressKey(0x20280000u);
        Idle(0.2);
        EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 5.0) << "Down, auto-repeat " << c.autoRepeat;
    }
}

TEST_F(NumericUpDownTest, StepsStopAtTheEndsWithoutNotifying)
{
    Prepare(0, 10, 0, 10);
    // The step above 10 is clamped back to 10, and since that equals the current value no change
    // is sent.
    PressKey(0x20260000u);
    Idle(0.2);
    EXPECT_DOUBLE_EQ(field->GetCurrentValue(), 10.0);
    EXPECT_TRUE(values->values.empty());
}

TEST_F(NumericUpDownTest, TheButtonsLeaveTheTabOrderAndRepeat)
{
    EXPECT_TRUE(field->GetButtonUp()->m_autoRepeat);
    EXPECT_TRUE(field->GetButtonDown()->m_autoRepeat);
    EXPECT_TRUE(field->GetButtonUp()->IsNotFocusable(false));
    EXPECT_TRUE(field->GetButtonDown()->IsNotFocusable(false));
    EXPECT_FALSE(field->IsNotFocusable(false));
}

TEST_F(NumericUpDownTest, CreateParametersApplyInTheirOrder)
{
    // RANGE_MIN asks for 5 to 0, which is refused because the minimum exceeds the maximum, so the
    // minimum stays 0. RANGE_MAX then gives 0 to 10, and that 0 is what makes RANGE_TYPE 1 fail as
    // well.
    Make(NumberFieldDescriptor(kEditorNumUpDownClassName, {{u"RANGE_MIN", u"5"}, {u"RANGE_MAX", u"10"}, {u"DECIMAL_PLACES", u"2"},
                                                           {u"INCREMENT", u"0.25"}, {u"RANGE_TYPE", u"1"}}));
    EXPECT_DOUBLE_EQ(field->GetRangeMinimum(), 0.0) << "RANGE_MIN came while the maximum was still 0";
    EXPECT_DOUBLE_EQ(field->GetRangeMaximum(), 10.0);
    EXPECT_EQ(field->GetRangeScale(), 0) << "a logarithmic range from 0 is refused";
    EXPECT_EQ(field->GetDecimalPlaces(), 2);
    EXPECT_DOUBLE_EQ(field->increment, 0.25);

    // The list-box items give an existing field their own parameters.
    CreateParamEntries entries;
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"DECIMAL_PLACES", u"-1"}, {u"RANGE_MAX", u"64"}, {u"RANGE_MIN", u"1"}, {u"RANGE_TYPE", u"1"}};
    for (const auto& [id, value] : rows)
        entries[WideString(id)] = {WideString(value), WideString(u"string")};
    // The maximum is already 10 from the first part, so a minimum of 1 is valid whether it is
    // applied before or after the 64, and with it the logarithmic scale is accepted.
    EXPECT_EQ(LNumericUpDown::ApplyCreateParams(LCreateParamTable::Create(entries), *field), S_OK);
    EXPECT_EQ(field->GetDecimalPlaces(), 2) << "a negative count changes nothing";
    EXPECT_DOUBLE_EQ(field->GetRangeMinimum(), 1.0);
    EXPECT_DOUBLE_EQ(field->GetRangeMaximum(), 64.0);
    EXPECT_EQ(field->GetRangeScale(), 1);
    // Having no table at all is not an error, but S_FALSE sets it apart from a table that was
    // applied.
    EXPECT_EQ(LNumericUpDown::ApplyCreateParams(ConstRCPtr<LCreateParamTable>(), *field), S_FALSE);
}

TEST_F(NumericUpDownTest, AChangeBeforeTheChildrenAreBoundIsSkipped)
{
    // INITIAL_VALUE is a position between 0 and 1, not a value in the range: 0.5 becomes 5 once
    // the range below is 0 to 10.
    Make(NumberFieldDescriptor(kNumericUpDownClassName, {{u"INITIAL_VALUE", u"0.5"}}));
    ASSERT_TRUE(field->GetTextBox());
    // Taking the field into a window hands it its own (empty) text again: that names no number.
    EXPECT_DOUBLE_EQ(field->GetNormalizedValue(), 0.5);
    ASSERT_EQ(field->SetRange(0, 10, 0), S_OK);
    EXPECT_EQ(Shown(), Narrow(field->FormatValue())) << "the box takes the value at the first update";
    EXPECT_EQ(Shown(), "5");
}

} // namespace
} // namespace KX::Testing
