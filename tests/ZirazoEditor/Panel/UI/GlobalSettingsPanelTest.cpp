// The global settings panel through the shared test root: every parameter both ways with the
// instrument's scaling, the echo of a received value as the only request, the controls that need
// the instrument, and a descriptor without the tab control.

#include "GlobalSettingsTestSupport.h"

#include "KXFramework/Application/WaitCursor.h"
#include "tests/support/ErrorText.h"

namespace KX::Testing {
namespace {


// The panel is driven from both sides: tests edit its controls and read the requests that reach
// the root, or apply values at the root as if received and read the controls. A control's offset
// plus 771 is its parameter id, so offset 29 is id 800. A request marked dropped is the echo of an
// applied value, and one not marked was sent. Requests() empties the list, so tests call it after
// preparing a state and again after the step they check.
class GlobalSettingsPanelTest : public GlobalSettingsFixture {
protected:
    void SetUp() override
    {
        GlobalSettingsFixture::SetUp();
        panel = MakePanel();
        ASSERT_TRUE(panel);
        // Discard what making the panel requested, so that a test's first reading holds only its
        // own.
        Requests();
    }
    RCPtr<LGlobalSettingsPanel> panel;
};

TEST_F(GlobalSettingsPanelTest, EveryParameterOffsetHasItsControl)
{
    // Offsets 15 and 16 are the two gaps in the range; ids 786 and 787 therefore have no control.
    for (uint32_t offset = 0; offset < LGlobalSettingsPanel::kOwnParamCount; ++offset)
        EXPECT_EQ(static_cast<bool>(panel->GetParamControl(offset)), offset != 15 && offset != 16) << offset;
    EXPECT_FALSE(panel->GetParamControl(31));
    EXPECT_EQ(Text8(panel->GetTabControl()->GetSelectedTabName()), "global");
}

TEST_F(GlobalSettingsPanelTest, EditsGoUpAsDeviceValues)
{
    // The edit is a function because it must run inside the loop, just before its request is read.
    struct Case {
        const char* what;
        std::function<void()> edit;
        Request sent;
    };
    // The cases run in order on one panel: the button is turned off from the on state the first
    // case left. Lists and channel rows send their index, so channel 5 sends 4. Number fields
    // scale by 8191 and drop the fraction: 0.5 gives 4095.5 and sends 4095.
    const Case cases[] = {
        {"a button on", [&] { Control<LButton>(*panel, 1)->SetChecked(true); }, Sent(772, 1)},
        {"a button off", [&] { Control<LButton>(*panel, 1)->SetChecked(false); }, Sent(772, 0)},
        {"omni", [&] { Control<LButton>(*panel, 0)->SetChecked(true); }, Sent(771, 1)},
        {"14 bit CCs", [&] { Control<LButton>(*panel, 14)->SetChecked(true); }, Sent(785, 1)},
        {"48 PPQN", [&] { Control<LComboBox>(*panel, 28)->SetSelectedIndex(13); }, Sent(799, 13)},
        {"seq reset mode", [&] { Control<LComboBox>(*panel, 26)->SetSelectedIndex(1); }, Sent(797, 1)},
        {"MIDI filter type", [&] { Control<LComboBox>(*panel, 25)->SetSelectedIndex(3); }, Sent(796, 3)},
        {"aftertouch at a half", [&] { Control<LNumericUpDown>(*panel, 29)->SetNormalizedValue(0.5); }, Sent(800, 4095)},
        {"velocity fully up", [&] { Control<LNumericUpDown>(*panel, 30)->SetNormalizedValue(1.0); }, Sent(801, 8191)},
        {"output channel 5", [&] { Control<LEditorRadioSelector>(*panel, 17)->SetSelectedIndex(4); }, Sent(788, 4)},
        {"input channel 16", [&] { Control<LEditorRadioSelector>(*panel, 18)->SetSelectedIndex(15); }, Sent(789, 15)},
    };
    for (const Case& c : cases) {
        c.edit();
        // Comparing the whole vector also proves that an edit sends exactly one request and causes
        // no echo.
        EXPECT_EQ(Requests(), std::vector<Request>{c.sent}) << c.what;
    }
    EXPECT_EQ(Text8(Control<LComboBox>(*panel, 28)->GetText()), "48 PPQN");
}

// The arrow keys (and the buttons they click) of the two number fields step by one thousandth,
// as the fields show three places: one press is the next value shown and the next the instrument
// takes, never a jump.
TEST_F(GlobalSettingsPanelTest, TheNumberFieldsStepByTheirLastShownPlace)
{
    struct Case {
        uint32_t offset;
        uint32_t id;
        uint32_t key;
        const char* shown;
        int32_t sent;
    };
    // The sent values follow from the shown ones: 0.501 * 8191 = 4103.69 gives 4103, and 0.499 *
    // 8191 = 4087.31 gives 4087.
    const Case cases[] = {
        {29, 800, VirtualKeys::kUp, "0.501", 4103},
        {29, 800, VirtualKeys::kDown, "0.499", 4087},
        {30, 801, VirtualKeys::kUp, "0.501", 4103},
        {30, 801, VirtualKeys::kDown, "0.499", 4087},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + (c.key == VirtualKeys::kUp ? " up" : " down"));
        const RCPtr<LNumericUpDown> field = Control<LNumericUpDown>(*panel, c.offset);
        // Every case starts again from one half. Setting it can make a request of its own, which
        // is discarded before the key goes down.
        field->SetNormalizedValue(0.5);
        Requests();
        KeyCode key;
        key.code = KeyCode::KeyDownCode(c.key);
        field->OnKeyDown(RCPtr<LKeyParam>(new LKeyParam(key, 1)));
        // The key shows its button pressed for a moment; the step comes when the press ends.
        const RCPtr<LButton> button = c.key == VirtualKeys::kUp ? field->GetButtonUp() : field->GetButtonDown();
        ASSERT_TRUE(button->IsPressShowing()) << "the key pressed no button; enabled " << button->IsEnabled(true);
        // This moves the application's test clock, so nothing really waits. The idle call that
        // follows then finds the press over and lets the step happen.
        app->Advance(1000);
        button->OnIdle();
        EXPECT_EQ(Text8(field->GetTextBox()->GetText()), c.shown);
        EXPECT_EQ(Requests(), std::vector<Request>{Sent(c.id, c.sent)});
    }
}

TEST_F(GlobalSettingsPanelTest, ReceivedValuesMoveTheControlsAndOnlyTheirEchoFollows)
{
    // 4096 / 8191 is 0.50006, which three places show as 0.500.
    root->ApplyParamValue(800, 4096);
    EXPECT_EQ(Text8(Control<LNumericUpDown>(*panel, 29)->GetTextBox()->GetText()), "0.500");
    // The field takes the value and then the one its text shows: two echoes, neither sent.
    const std::vector<Request> echoes = Requests();
    // The number of echoes is left open, but there must be one, or the loop below would check
    // nothing.
    ASSERT_FALSE(echoes.empty());
    for (const Request& echo : echoes)
        EXPECT_TRUE(echo.dropped && echo.id == 800) << echo.id;

    // Turn the button on first, so that the received 0 is a real change; the request from this
    // edit is then discarded.
    Control<LButton>(*panel, 4)->SetChecked(true);
    Requests();
    root->ApplyParamValue(775, 0);
    EXPECT_FALSE(Control<LButton>(*panel, 4)->IsChecked());
    EXPECT_EQ(Requests(), std::vector<Request>{Echo(775, 0)});

    root->ApplyParamValue(788, 4);
    EXPECT_EQ(Control<LEditorRadioSelector>(*panel, 17)->GetSelectedIndex(), 4);
    root->ApplyParamValue(790, 2);
    EXPECT_EQ(Text8(Control<LComboBox>(*panel, 19)->GetText()), "Highest Note");
    // Both applied values are read together, so this also fixes the order of their echoes.
    EXPECT_EQ(Requests(), (std::vector<Request>{Echo(788, 4), Echo(790, 2)}));

    // The channel row already stands at 4 from above, so not even an echo is expected.
    root->ApplyParamValue(788, 4);
    EXPECT_TRUE(Requests().empty()) << "an unchanged value moves nothing";
}

// A value the instrument sends that a list or a channel row has no choice for shows no choice:
// no text, no button lit, nothing sent back; the next known value shows again.
TEST_F(GlobalSettingsPanelTest, AValueWithoutAChoiceShowsNoneAndSendsNothing)
{
    // The readers are functions because each is called several times, after different values have
    // been applied.
    struct Case {
        const char* what;
        uint32_t id;
        int16_t known, unknown;
        std::function<int32_t()> selected;
        std::function<std::string()> text;
    };
    // The inner function copies the offset, since the outer one's parameter is gone by the time a
    // case calls it.
    const auto combo = [&](uint32_t offset) { return [this, offset] { return Control<LComboBox>(*panel, offset)->GetSelectedIndex(); }; };
    const auto comboText = [&](uint32_t offset) { return [this, offset] { return Text8(Control<LComboBox>(*panel, offset)->GetText()); }; };
    const auto channel = [&](uint32_t offset) { return [this, offset] { return Control<LEditorRadioSelector>(*panel, offset)->GetSelectedIndex(); }; };
    // Only the lists have their text read; for the channel rows this keeps the text check
    // trivially true.
    const auto noText = [] { return std::string(); };
    // Known values are valid indexes and unknown ones lie outside the range. Three priorities have
    // indexes 0 to 2, so 3 is the first past them, and sixteen channels end at 15.
    const Case cases[] = {
        {"note priority past its three", 790, 2, 3, combo(19), comboText(19)},
        {"clock in PPQN past its fourteen", 799, 13, 200, combo(28), comboText(28)},
        {"knob mode below its first", 791, 1, -1, combo(20), comboText(20)},
        {"output channel past 16", 788, 4, 16, channel(17), noText},
        {"input channel below 1", 789, 15, -3, channel(18), noText},
    };
    for (const Case& c : cases) {
        // Show a real choice first, so that the unknown value has something to clear.
        root->ApplyParamValue(c.id, c.known);
        ASSERT_EQ(c.selected(), c.known) << c.what;
        Requests();
        root->ApplyParamValue(c.id, c.unknown);
        EXPECT_EQ(c.selected(), -1) << c.what;
        EXPECT_EQ(c.text(), "") << c.what << ": the text of the value shown before stays";
        // Echoes may appear in any number here; what must not appear is a request that was sent.
        for (const Request& request : Requests())
            EXPECT_TRUE(request.dropped) << c.what << ": " << request.id << " was sent";
        root->ApplyParamValue(c.id, c.known);
        EXPECT_EQ(c.selected(), c.known) << c.what << ": the known value again";
    }
}

TEST_F(GlobalSettingsPanelTest, TheSensitivitySlidersFollowTheValueAndChangeIt)
{
    struct Case {
        uint32_t offset;
        int16_t received;
        double position;
    };
    // The cases alternate between the two sliders, so each one is moved twice. Positions are the
    // received value over 8191: 3768 gives about 0.46.
    const Case cases[] = {{29, 3768, 3768 / 8191.0}, {30, 8191, 1.0}, {29, 0, 0.0}, {30, 4096, 4096 / 8191.0}};
    for (const Case& c : cases) {
        // Slider 0 belongs to offset 29 and slider 1 to offset 30.
        const RCPtr<LSlider>& slider = panel->GetSensitivitySlider(c.offset - 29);
        ASSERT_TRUE(slider && slider->GetThumb()) << c.offset;
        const uint32_t id = 771 + c.offset;
        root->ApplyParamValue(id, c.received);
        Requests();
        EXPECT_NEAR(slider->GetNormalizedValue(), c.position, 1e-6) << id;
        // The thumb stands where the value lies along the track.
        const double start = slider->GetThumbStart()->GetPosition().x;
        const double end = slider->GetThumbEnd()->GetPosition().x;
        // On a track without length the thumb would be in the right place for every value, and the
        // next check would prove nothing.
        ASSERT_GT(end, start) << "the track has a length";
        // The expected place is a straight interpolation between the two end marks, with one pixel
        // allowed for rounding.
        EXPECT_NEAR(slider->GetThumb()->GetPosition().x, start + c.position * (end - start), 1.0) << id;
    }
    // Moved by the player, a slider sends its parameter, and its up-down follows.
    const RCPtr<LSlider>& velocity = panel->GetSensitivitySlider(1);
    // 0.25 * 8191 = 2047.75, of which 2047 is sent.
    velocity->SetNormalizedValue(0.25);
    EXPECT_EQ(Requests(), std::vector<Request>{Sent(801, 2047)});
    // The sent value is applied as a received one before the number field is read. 2047 / 8191 =
    // 0.2499 shows as 0.250.
    root->ApplyParamValue(801, 2047);
    EXPECT_EQ(Text8(Control<LNumericUpDown>(*panel, 30)->GetTextBox()->GetText()), "0.250");
    // A page step toward the track's end.
    const RCPtr<LSlider>& aftertouch = panel->GetSensitivitySlider(0);
    // Begin at the low end, so that a page toward the far end has room to raise the value.
    root->ApplyParamValue(800, 0);
    Requests();
    const PointT<double> end = aftertouch->GetThumbEnd()->GetPosition();
    aftertouch->PageToward({int32_t(end.x), int32_t(end.y)});
    const std::vector<Request> sent = Requests();
    // The page size is left open: the step must make one request, for the aftertouch, with a value
    // above 0.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 800u);
    EXPECT_GT(sent[0].value, 0);
}

TEST_F(GlobalSettingsPanelTest, OffsetsFifteenAndSixteenChangeNothing)
{
    // These ids are 771 + 15 and 771 + 16, the offsets without a control. The call must return 0
    // and leave no request, not even an echo.
    for (const uint32_t id : {786u, 787u}) {
        EXPECT_EQ(root->ApplyParamValue(id, 1), 0);
        EXPECT_TRUE(Requests().empty()) << id;
    }
    // Id 900 is far beyond the panel's offsets. It is given to the panel directly, not through the
    // root, so the panel itself has to turn it away.
    EXPECT_EQ(panel->SetParamValueLocal(LParameterizedModule::MakeKey(900), VariantFast(int16_t(1)), true), 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(GlobalSettingsPanelTest, DisablingLeavesThePortChoiceAndShowsTheMidiPage)
{
    panel->EnableDeviceSettings(false);
    const RCPtr<LTabControl>& tabs = panel->GetTabControl();
    // Only the first two tabs are disabled. The selection starts on "global", so it has to move,
    // and it lands on the tab at index 2, "midi".
    const bool tabEnabled[] = {false, false, true, true, true};
    for (uint32_t tab = 0; tab < 5; ++tab)
        EXPECT_EQ(tabs->GetTabButtonAt(tab)->IsEnabled(false), tabEnabled[tab]) << tab;
    EXPECT_EQ(Text8(tabs->GetSelectedTabName()), "midi");
    EXPECT_TRUE(dynamic_cast<LButton*>(tabs->GetTabButtonAt(2).Get())->IsChecked());
    EXPECT_TRUE(panel->GetInputPortComboBox()->IsEnabled(false));
    EXPECT_TRUE(panel->GetOutputPortComboBox()->IsEnabled(false));
    // These controls are disabled one by one, while the port lists checked above stay usable.
    for (const uint32_t offset : {0u, 5u, 6u, 7u, 13u, 14u, 17u, 18u, 21u, 22u, 23u, 24u, 25u})
        EXPECT_FALSE(panel->GetParamControl(offset)->IsEnabled(false)) << offset;
    // These keep their own enabled state; it is the disabled tab that keeps the user from them.
    for (const uint32_t offset : {1u, 19u, 29u})
        EXPECT_TRUE(panel->GetParamControl(offset)->IsEnabled(false)) << "a control on a page that cannot be reached: " << offset;

    // Enabling gives back the tabs and the controls but does not restore the earlier selection, so
    // "midi" stays in front.
    panel->EnableDeviceSettings(true);
    for (uint32_t tab = 0; tab < 5; ++tab)
        EXPECT_TRUE(tabs->GetTabButtonAt(tab)->IsEnabled(false)) << tab;
    EXPECT_TRUE(panel->GetParamControl(17)->IsEnabled(false));
    EXPECT_EQ(Text8(tabs->GetSelectedTabName()), "midi") << "enabling changes no page";
}

TEST_F(GlobalSettingsPanelTest, WithoutTheTabControlInitializeNamesItsLine)
{
    // The descriptor has no children at all, so the search for the tab control fails while the
    // panel is being created.
    const RCPtr<LControlDescriptor> bare = Described(LGlobalSettingsPanel::kSkinClassName, u"bare", FixedLayout(0, 0, 10, 10));
    try {
        factory->CreateControl(ConstRCPtr<LControlDescriptor>(bare), RCPtr<LControl>(root.Get()));
        FAIL() << "no error";
    } catch (const std::exception& error) {
        // The message is compared whole, including the source line number it carries, so a change
        // to that number in the panel's error must be made here too.
        EXPECT_EQ(std::string(error.what()), "Runtime Error : Null Pointer : Child Control Not Found : "
                                             "KX::LGlobalSettingsPanel::Initialize : ZirazoEditor/Panel/UI/GlobalSettingsPanel : Line 39");
    }
}

TEST_F(GlobalSettingsPanelTest, TheHardwareManualButtonsShowTheHandCursor)
{
    // Both buttons must return the very cursor that the name looks up, as the comparison is of the
    // cursor value itself.
    EXPECT_EQ(panel->GetManualButton(0)->GetCursor(), GetNamedCursor(WideString(u"UI_CURSOR_HAND")));
    EXPECT_EQ(panel->GetManualButton(1)->GetCursor(), GetNamedCursor(WideString(u"UI_CURSOR_HAND")));
}

} // namespace
} // namespace KX::Testing
