// The combo view and the combo slider: one value shared with the drop-down part, its whole-number
// text, opening and closing, the drop-down part kept inside the root's width, the slider's
// drag end, keys and looks, and skins without their parts.

#include "KnobTestSupport.h"
#include "ListBoxTestSupport.h"

#include "KXFramework/Controls/List/ComboSlider.h"
#include "KXFramework/Controls/List/ComboView.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/Slider.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Each test builds one combo from a descriptor tree in a root 400 wide and 300 high, then drives
// it by direct calls, mouse clicks or keys. The descriptor functions decide which parts the combo
// gets, so leaving one out is how a skin without it is tested. BuildCombo registers the control
// classes, builds the root and only then starts the notification log, so creation leaves no
// entries in it. The log keeps growing during a test, which is why it is cleared between steps
// that each expect an exact list.
constexpr double kRootWidth = 400;
constexpr uint32_t kDown = 0x20280000u;
constexpr uint32_t kEnter = 0x200d0000u;
constexpr uint32_t kEscape = 0x201b0000u;

// The drop-down part below its combo, at the skin's horizontal offset, hidden.
RCPtr<LLayoutDescriptor> PartLayout(double offset, double width, double height)
{
    // The y of 0 passed here is replaced on the next line by a position at the full height of the
    // parent. Under a combo 20 high the part's top lands at y 20 in the combo, which the opening
    // test checks.
    RCPtr<LLayoutDescriptor> layout = FixedLayout(offset, 0, width, height, 1);
    layout->yPosition = {0.0f, kPositionParent, {}, 1.0f, 0.0};
    layout->visible = false;
    layout->clip = false;
    layout->zOrder = 20;
    layout->tabStop = 1;
    return layout;
}

// The combo covers x to x + 80 and y 20 to 40, so with x 20 a click at {40, 30} hits it. It
// carries seven looks, enough for the indices up to 6 that the looks test reads. The view is 300
// wide, and the expected edges in the width test depend on that.
RCPtr<LControlDescriptor> ComboViewDescriptor(double x, double offset, bool withView = true)
{
    RCPtr<LControlDescriptor> combo = Described(LComboView::kSkinClassName, u"combo", FixedLayout(x, 20, 80, 20),
        TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, 7));
    combo->GetLayout()->tabStop = 1;
    if (!withView)
        return combo;
    return WithChildren(combo, {Described(LScrollView::kSkinClassName, LComboView::kViewName, PartLayout(offset, 300, 120),
                                   TextLooks(0xFF1E2024u, 0))});
}

// A slider 150 wide whose track runs from x 0 to x 130.
RCPtr<LControlDescriptor> SliderDescriptor()
{
    RCPtr<LControlDescriptor> slider = Described(u"Framework.Slider", LComboSlider::kSliderName,
        FixedLayout(5, 5, 150, 30), TextLooks(0xFF30343Bu, 0, 3));
    slider->GetLayout()->tabStop = 1;
    return WithChildren(slider, {Described(kPanelClassName, u"thumbStart", FixedLayout(0, 10, 20, 10)),
                                    Described(kPanelClassName, u"thumbEnd", FixedLayout(130, 10, 20, 10))});
}

// Without the panel the withSlider argument has no effect, because the slider would be the panel's
// child. The panel is 160 wide against the view's 300, so the same offset can fit for one and
// overflow for the other.
RCPtr<LControlDescriptor> ComboSliderDescriptor(double x, double offset, bool withPanel = true, bool withSlider = true)
{
    RCPtr<LControlDescriptor> combo = Described(LComboSlider::kSkinClassName, u"combo", FixedLayout(x, 20, 80, 20),
        TextLooks(0xFF2A2D33u, 0xFFE8EAEDu, 7));
    combo->GetLayout()->tabStop = 1;
    if (!withPanel)
        return combo;
    RCPtr<LControlDescriptor> panel = Described(kComboSliderDropDownPanelClassName, LComboSlider::kPanelName,
        PartLayout(offset, 160, 40), TextLooks(0xFF1E2024u, 0));
    // The returned pointer is dropped: the slider is added to the panel descriptor itself, which
    // is then hung under the combo.
    if (withSlider)
        WithChildren(panel, {SliderDescriptor()});
    return WithChildren(combo, {panel});
}

class ComboValueFixture : public ListWindowFixture {
protected:
    // T must be the C++ class registered for the descriptor's skin class name, or the lookup by
    // name fails. A test may call this repeatedly; each call builds the root anew and replaces the
    // log.
    template <class T>
    RCPtr<T> BuildCombo(const RCPtr<LControlDescriptor>& descriptor)
    {
        // Registration comes before Build, since the factory creates the controls from the skin
        // class names in the descriptors.
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        factory->RegisterControlClass(WideString(LScrollView::kSkinClassName), &LControl::Create<LScrollView>);
        factory->RegisterControlClass(WideString(u"Framework.Slider"), &LControl::Create<LSlider>);
        factory->RegisterControlClass(WideString(LComboView::kSkinClassName), &LControl::Create<LComboView>);
        factory->RegisterControlClass(WideString(LComboSlider::kSkinClassName), &LControl::Create<LComboSlider>);
        Build({descriptor}, {0, 0, kRootWidth, 300});
        RCPtr<T> combo = Child<T>(u"combo");
        // ASSERT macros need a function returning void, so a failure is only noted here and null
        // is returned. Callers therefore assert on the result before using it.
        EXPECT_TRUE(combo);
        if (combo) {
            log = MakeLog();
            log->Watch(RCPtr<LControl>(combo.Get()), {NID_VALUE_CHANGE, NID_DROPDOWN_OPENING});
        }
        return combo;
    }
    // Hands the key straight to the given control, so the outcome does not depend on where the
    // focus is.
    void PressKey(LControl& control, uint32_t code)
    {
        KeyCode key;
        key.code = code;
        control.OnKey(RCPtr<LKeyParam>(new LKeyParam(key, 1)));
    }
    RCPtr<NotificationLog> log;
};

// ---------------------------------------------------------------- the combo view

TEST_F(ComboValueFixture, TheComboViewAndItsViewKeepOneValueShownAsAWholeNumber)
{
    const RCPtr<LComboView> combo = BuildCombo<LComboView>(ComboViewDescriptor(20, 0));
    ASSERT_TRUE(combo && combo->GetView());
    combo->SetRange(0, 127, LControl::kLinearScale);
    combo->SetNormalizedValue(0.3);
    // 0.3 of the range 0 to 127 is 38.1, shown as 38.
    EXPECT_EQ(Narrow(combo->GetText()), "38");
    EXPECT_DOUBLE_EQ(combo->GetView()->GetNormalizedValue(), 0.3);
    // The value is now in both controls, yet the combo reports the change once: passing it to the
    // view must not echo back as a second notification.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_VALUE_CHANGE"}));
    log->entries.clear();
    // The other direction: a change made in the view has to reach the combo's value and text,
    // again with one notification.
    combo->GetView()->SetNormalizedValue(1.0);
    EXPECT_DOUBLE_EQ(combo->GetNormalizedValue(), 1.0);
    EXPECT_EQ(Narrow(combo->GetText()), "127");
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_VALUE_CHANGE"}));
    log->entries.clear();
    // Setting the value already held sends nothing.
    combo->SetNormalizedValue(1.0);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(ComboValueFixture, OpeningTheViewAnnouncesItAndFocusesIt)
{
    const RCPtr<LComboView> combo = BuildCombo<LComboView>(ComboViewDescriptor(20, 0));
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->IsDroppedDown());
    Click({40, 30});
    EXPECT_TRUE(combo->IsDroppedDown());
    // Opening adds this single entry; in particular it does not count as a value change.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_DROPDOWN_OPENING"}));
    EXPECT_TRUE(combo->GetView()->HasFocus());
    EXPECT_EQ(combo->GetView()->GetPositionInParent().y, 20);
    // The view takes no keys: Escape leaves it open.
    Key(kEscape);
    EXPECT_TRUE(combo->IsDroppedDown());
    EXPECT_EQ(combo->ShowDropDown(false), S_OK);
    EXPECT_FALSE(combo->IsDroppedDown());
}

// The left edge wanted by the skin is comboX + skinOffset. The view can start at 100 at most (400
// - 300) and the panel at 240 (400 - 160).
struct EdgeCase {
    const char* what;
    double comboX, skinOffset;
    // Where the part's left edge ends up in the root.
    double viewLeft, panelLeft;
};

TEST_F(ComboValueFixture, TheDropDownPartStaysInsideTheRootsWidth)
{
    // In the second case the wanted edge is 100 + 50 = 150: the view would end at 450 and moves
    // back by 50 to 100, while the panel ends at 310 and stays. In the third the edge is 300, past
    // both limits, giving 100 and 240. In the last it is 10 - 30 = -20: only the view is pulled to
    // 0.
    const EdgeCase cases[] = {
        {"inside", 20, 10, 30, 30},
        {"the view 50 past the right edge opens 50 further left", 100, 50, 100, 150},
        {"both past the right edge end at it", 300, 0, 100, 240},
        {"20 left of the left edge: the view at the edge, the panel where the skin puts it", 10, -30, 0, -20},
    };
    for (const EdgeCase& edge : cases) {
        {
            const RCPtr<LComboView> combo = BuildCombo<LComboView>(ComboViewDescriptor(edge.comboX, edge.skinOffset));
            ASSERT_TRUE(combo);
            combo->ShowDropDown(true);
            // The position is taken in the root, since the skin's offset counts from the combo.
            EXPECT_EQ(combo->GetView()->GetRootPosition().x, edge.viewLeft) << edge.what;
        }
        {
            const RCPtr<LComboSlider> combo = BuildCombo<LComboSlider>(ComboSliderDescriptor(edge.comboX, edge.skinOffset));
            ASSERT_TRUE(combo);
            combo->ShowDropDown(true);
            EXPECT_EQ(combo->GetDropDownPanel()->GetRootPosition().x, edge.panelLeft) << edge.what;
            EXPECT_TRUE(log->entries.empty()) << "the combo slider announces no opening";
        }
    }
}

TEST_F(ComboValueFixture, ComboViewLooksFollowItsConditions)
{
    const RCPtr<LComboView> combo = BuildCombo<LComboView>(ComboViewDescriptor(20, 0));
    ASSERT_TRUE(combo);
    // Look names are read by index, whatever look is active at the time.
    EXPECT_EQ(Narrow(combo->GetLookName(4)), "COMBO_VIEW_OPEN_FOCUSED");
    EXPECT_EQ(Narrow(combo->GetLookName(6)), "COMBO_VIEW_DISABLED");
    combo->SetFocus(true);
    EXPECT_EQ(combo->GetActiveLookIndex(), 1);
    Press({40, 30});
    // Read between Press and Release, so this is the look while the button is still down.
    EXPECT_EQ(combo->GetActiveLookIndex(), 5);
    Release({40, 30});
    // The view is closed before disabling, so the disabled look is checked on a closed combo.
    combo->ShowDropDown(false);
    combo->SetEnabled(false);
    EXPECT_EQ(combo->GetActiveLookIndex(), 6);
}

// ---------------------------------------------------------------- the combo slider

TEST_F(ComboValueFixture, TheComboSliderAndItsSliderKeepOneValue)
{
    const RCPtr<LComboSlider> combo = BuildCombo<LComboSlider>(ComboSliderDescriptor(20, 0));
    ASSERT_TRUE(combo && combo->GetSlider());
    // The descriptor does not set this flag; the drag-end test below covers the notification it
    // stands for.
    EXPECT_TRUE(combo->GetSlider()->notifyOnDragEnd);
    EXPECT_FALSE(combo->IsDroppedDown());
    combo->SetRange(0, 127, LControl::kLinearScale);
    combo->SetNormalizedValue(0.3);
    EXPECT_EQ(Narrow(combo->GetText()), "38");
    EXPECT_DOUBLE_EQ(combo->GetSlider()->GetNormalizedValue(), 0.3);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_VALUE_CHANGE"}));
    log->entries.clear();
    combo->GetSlider()->SetNormalizedValue(0.5);
    EXPECT_DOUBLE_EQ(combo->GetNormalizedValue(), 0.5);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"combo:NID_VALUE_CHANGE"}));
}

TEST_F(ComboValueFixture, AThumbDragsEndReSendsAnUnchangedValue)
{
    const RCPtr<LComboSlider> combo = BuildCombo<LComboSlider>(ComboSliderDescriptor(20, 0));
    ASSERT_TRUE(combo);
    // Set before the recorder starts listening, so this change is not among the recorded events.
    combo->SetNormalizedValue(0.25);
    combo->ShowDropDown(true);
    const RCPtr<EventRecorder> values(new EventRecorder());
    values->Listen(RCPtr<LControl>(combo.Get()), {NID_VALUE_CHANGE});
    const RCPtr<LControl>& thumb = combo->GetSlider()->GetThumb();
    ASSERT_TRUE(thumb);
    // Plays a press turning into a drag and then the drag ending, by sending the thumb's own
    // condition notifications. No mouse moves, so the value stays at 0.25.
    for (const auto& [from, to] : {std::pair{kPressed, kDragging}, std::pair{kDragging, kIdle}}) {
        const RCPtr<LConditionsParam> conditions(new LConditionsParam());
        conditions->m_previousConditions = int32_t(from);
        conditions->m_currentConditions = int32_t(to);
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_LEFT_DRAG_CONDITION_CHANGE, ConstRCPtr<LRefCountedObject>(conditions));
        thumb->SendNotification(notification);
    }
    // Exactly one event over both steps, carrying the unchanged 0.25. Compare SetNormalizedValue,
    // where an equal value stays silent.
    EXPECT_EQ(values->Take(), (std::vector<Event>{{"NID_VALUE_CHANGE", Position(0.25)}}));
}

TEST_F(ComboValueFixture, ComboSliderKeys)
{
    const RCPtr<LComboSlider> combo = BuildCombo<LComboSlider>(ComboSliderDescriptor(20, 0));
    ASSERT_TRUE(combo);
    // Each round ends closed, so the second key is also tested from the closed state.
    for (uint32_t opening : {kDown, kEnter}) {
        PressKey(*combo, opening);
        EXPECT_TRUE(combo->IsDroppedDown());
        PressKey(*combo, kEscape);
        EXPECT_FALSE(combo->IsDroppedDown());
    }
    // Escape with the focus on the panel's slider closes the panel.
    combo->ShowDropDown(true);
    combo->GetSlider()->SetFocus(true);
    const RCPtr<LControl> focus = window->GetFocusControl();
    ASSERT_TRUE(focus);
    // Giving the slider the focus may leave it on a child such as the thumb; both are accepted.
    EXPECT_TRUE(focus.Get() == combo->GetSlider().Get() || focus->GetParent() == combo->GetSlider().Get())
        << Narrow(focus->GetName());
    Key(kEscape);
    EXPECT_FALSE(combo->IsDroppedDown());
}

// Three skins are tried: a combo view without its view, a combo slider without its panel, and one
// whose panel has no slider. The first two refuse to open with E_FAIL and stay closed; the third
// opens, because opening needs only the panel.
TEST_F(ComboValueFixture, WithoutTheirPartsTheControlsWorkAlone)
{
    {
        const RCPtr<LComboView> combo = BuildCombo<LComboView>(ComboViewDescriptor(20, 0, false));
        ASSERT_TRUE(combo);
        EXPECT_TRUE(combo->IsInitialized());
        EXPECT_EQ(combo->ShowDropDown(true), E_FAIL);
        EXPECT_FALSE(combo->IsDroppedDown());
        combo->SetRange(0, 10, LControl::kLinearScale);
        // Value and text work with no view to share them: 1.0 on the range 0 to 10 reads 10.
        combo->SetNormalizedValue(1.0);
        EXPECT_EQ(Narrow(combo->GetText()), "10");
    }
    {
        const RCPtr<LComboSlider> combo = BuildCombo<LComboSlider>(ComboSliderDescriptor(20, 0, false));
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->ShowDropDown(true), E_FAIL);
        EXPECT_FALSE(combo->IsDroppedDown());
    }
    {
        const RCPtr<LComboSlider> combo = BuildCombo<LComboSlider>(ComboSliderDescriptor(20, 0, true, false));
        ASSERT_TRUE(combo);
        EXPECT_FALSE(combo->GetSlider());
        combo->SetNormalizedValue(0.5);
        EXPECT_DOUBLE_EQ(combo->GetNormalizedValue(), 0.5);
        EXPECT_EQ(combo->ShowDropDown(true), S_OK);
        EXPECT_TRUE(combo->IsDroppedDown());
    }
}

} // namespace
} // namespace KX::Testing
