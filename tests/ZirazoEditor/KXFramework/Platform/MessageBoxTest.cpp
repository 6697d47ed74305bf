/*
 * Checks where a message box request goes: to a sink set in place of the box or, without a
 * display, to standard error. A ScopedMessageBoxSink takes the requests while it lives and its
 * return value becomes the answer of ShowMessageBox. When it ends, the sink before it is back, so
 * the order of the scopes matters.
 */
#include "KXFramework/Platform/Windows/MessageBox.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>


using namespace KX::Platform;

namespace {

TEST(MessageBoxSink, ReplacedSinkTakesTheRequestAndGivesTheAnswer)
{
    std::vector<MessageBoxRequest> seen;
    {
        ScopedMessageBoxSink sink([&](const MessageBoxRequest& request) {
            seen.push_back(request);
            return MessageBoxResult::kYes;
        });
        EXPECT_EQ(ShowMessageBox({"Delete it?", "Question", MessageBoxType::kYesNo | MessageBoxType::kIconQuestion}),
                  MessageBoxResult::kYes);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Delete it?");
    EXPECT_EQ(seen[0].caption, "Question");
    // The flags arrive joined and unchanged: 0x04 for the buttons and 0x20 for the icon.
    EXPECT_EQ(seen[0].type, 0x24u);
}

TEST(MessageBoxSink, SinksNestAndComeBack)
{
    int outer = 0, inner = 0;
    ScopedMessageBoxSink first([&](const MessageBoxRequest&) { return ++outer; });
    {
        // While this sink lives the outer one gets nothing, so each counter ends at 1.
        ScopedMessageBoxSink second([&](const MessageBoxRequest&) { return ++inner; });
        ShowMessageBox({"a", "b", 0});
    }
    ShowMessageBox({"a", "b", 0});
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST(MessageBoxSink, WithoutADisplayTheDefaultWritesToStandardErrorAndAnswersZero)
{
    KXTest::ScopedEnvironment environment;
    // Both variables go, as either could lead to a display.
    environment.Unset("DISPLAY");
    environment.Unset("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox({"The application encountered problems.", "Error", MessageBoxType::kIconError}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: The application encountered problems.\n");
}

} // namespace
