#include "KXFramework/Platform/MessageBox.h"
#include "Launcher/Common/LauncherQuestion.h"

#include <gtest/gtest.h>

namespace {

using namespace KX::Platform;

TEST(LauncherQuestion, AsksYesOrNoWithNoIconAndNoOwner)
{
    for (const int32_t answer : {MessageBoxResult::kYes, MessageBoxResult::kNo, MessageBoxResult::kNone}) {
        MessageBoxRequest seen;
        ScopedMessageBoxSink sink([&](const MessageBoxRequest& request) {
            seen = request;
            return answer;
        });
        EXPECT_EQ(KX::Launcher::AskYesNo(u"Remove the earlier version?", u"Installer"), answer == MessageBoxResult::kYes);
        EXPECT_EQ(seen.text, "Remove the earlier version?");
        EXPECT_EQ(seen.caption, "Installer");
        EXPECT_EQ(seen.type, MessageBoxType::kYesNo);
        EXPECT_EQ(seen.owner, nullptr);
    }
}

} // namespace
