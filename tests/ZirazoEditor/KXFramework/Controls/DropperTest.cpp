// The drag tokens: a press starts the drag at once, the token follows the pointer, the control
// under it at the release receives it with its payload, and the token leaves its parent after
// every drag, dropped or not. It never takes the focus.

#include "LevelMeterTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ObjectBase/Holder.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

// Drives drag tokens with Press, MoveTo and Release and checks what a target control receives. The
// fixture hangs a panel of 600 by 400 that holds a DropTarget from (400, 200) to (500, 300), and
// MakeToken adds a token at (10, 10) to the same panel. The target counts entries and keeps the
// dropped control. After a release Idle has to run before the token can be expected to have left
// its parent.
constexpr char16_t kDropTargetClassName[] = u"Test.DropTarget";

// Takes any drop and keeps what it was handed.
class DropTarget : public LControl {
public:
    DropTarget(LControl* parent, const Text& name) : LControl(parent, name) {}
    bool CanAcceptDrop(const RCPtr<LControl>&) override { return true; }
    // Counts every point as solid, so that the target can be found under the pointer whatever its
    // look.
    bool IsTransparentAt(PointT<double>) override { return false; }
    void OnDragEnter(const RCPtr<LControl>&) override { ++entered; }
    HRESULT OnDrop(const RCPtr<LControl>& dragged) override
    {
        // The reference keeps the token alive after it has left its parent, so a test can still
        // cast it and read it.
        dropped = dragged;
        return S_OK;
    }
    RCPtr<LControl> dropped;
    int entered = 0;
};

class DropperTest : public WindowFixture {
protected:
    void SetUp() override
    {
        app->GetControlFactory()->RegisterControlClass(WideString(kDropTargetClassName), &LControl::Create<DropTarget>);
        const RCPtr<LControl> top = Create(*app, Spec(kPanelClassName, u"top", {0, 0, 600, 400}));
        top->SetRect({0, 0, 600, 400});
        Hang(top);
        // The target is the panel's only lasting child, so a child count of 1 after a drag shows
        // that the token is gone.
        target = CreateAs<DropTarget>(*app, Spec(kDropTargetClassName, u"slot", {400, 200, 100, 100}), m_top);
    }
    template <class T>
    RCPtr<T> MakeToken(const char16_t* className)
    {
        return CreateAs<T>(*app, Spec(className, u"zirazoBrowserDropper", {10, 10, 350, 38}, 0, 1), m_top);
    }

    RCPtr<DropTarget> target;
};

TEST_F(DropperTest, ThePressStartsTheDragWithoutMovementAndTheTokenIsNeverFocused)
{
    const RCPtr<LDropper> token = MakeToken<LDropper>(kDropperClassName);
    ASSERT_TRUE(token);
    EXPECT_TRUE(Shown(RCPtr<LControl>(token.Get())));
    EXPECT_TRUE(token->IsNotFocusable(false));
    Press(*token, {20, 20});
    EXPECT_NE(token->GetConditions() & kLeftDrag, 0u) << "dragging from the press";
    EXPECT_EQ(token->GetDragMode(), LControl::kDragAndDrop);
    // With a threshold of 0 there is no distance to cover first, which fits the drag flag being
    // set by the press alone.
    EXPECT_EQ(token->GetDragThreshold(), 0);
    EXPECT_FALSE(token->HasFocus());
    Release(*token, {20, 20});
}

TEST_F(DropperTest, TheControlUnderThePointerReceivesThePayloadAndTheTokenLeaves)
{
    const RCPtr<LDropper> token = MakeToken<LDropper>(kDropperClassName);
    const RCPtr<LHolder<int32_t>> presets(new LHolder<int32_t>());
    *(*presets) = 42;
    token->SetPayload(RCPtr<LRefCountedObject>(presets.Get()));
    Press(*token, {20, 20});
    MoveTo(*token, {300, 150});
    // The press at (20, 20) lies 10 inside the token's corner in both directions, and that offset
    // is kept: the pointer at (300, 150) puts the corner at (290, 140).
    EXPECT_EQ(token->GetPosition().x, 290) << "the token follows the pointer";
    EXPECT_EQ(token->GetPosition().y, 140);
    MoveTo(*token, {450, 250});
    // The token itself lies under the pointer as well, since it moves along, so the target has to
    // be found beneath it.
    EXPECT_EQ(target->entered, 1);
    Release(*token, {450, 250});
    ASSERT_EQ(target->dropped.Get(), token.Get());
    auto* dropped = dynamic_cast<LDropper*>(target->dropped.Get());
    ASSERT_TRUE(dropped);
    // Comparing the pointers shows that the same holder arrives and not an equal copy.
    EXPECT_EQ(dropped->GetPayload().Get(), presets.Get());
    EXPECT_FALSE(Shown(RCPtr<LControl>(token.Get()))) << "hidden at once";
    Idle();
    EXPECT_EQ(token->GetParent(), nullptr) << "and gone from its parent at the next idle step";
    EXPECT_EQ(m_top->GetChildCount(), 1u);
}

TEST_F(DropperTest, ATokenDroppedOnNothingLeavesAllTheSame)
{
    const RCPtr<LFileDropper> token = MakeToken<LFileDropper>(kFileDropperClassName);
    ASSERT_TRUE(token);
    token->SetFilePath(WideString(u"/home/user/presets/lead.syx"));
    Press(*token, {20, 20});
    MoveTo(*token, {100, 300});
    // The point (100, 300) is left of the target, which starts at x 400, so nothing there takes
    // the drop.
    Release(*token, {100, 300});
    EXPECT_FALSE(target->dropped);
    Idle();
    EXPECT_EQ(token->GetParent(), nullptr);
    EXPECT_EQ(m_top->GetChildCount(), 1u);
}

TEST_F(DropperTest, AFileDropperHandsOverItsPath)
{
    const RCPtr<LFileDropper> token = MakeToken<LFileDropper>(kFileDropperClassName);
    EXPECT_TRUE(token->IsNotFocusable(false));
    token->SetFilePath(WideString(u"/home/user/presets/lead.syx"));
    Press(*token, {20, 20});
    EXPECT_NE(token->GetConditions() & kLeftDrag, 0u);
    MoveTo(*token, {420, 220});
    Release(*token, {420, 220});
    auto* dropped = dynamic_cast<LFileDropper*>(target->dropped.Get());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetFilePath(), WideString(u"/home/user/presets/lead.syx"));
    EXPECT_FALSE(token->HasFocus());
    Idle();
    EXPECT_EQ(token->GetParent(), nullptr);
}

} // namespace
} // namespace KX::Testing
