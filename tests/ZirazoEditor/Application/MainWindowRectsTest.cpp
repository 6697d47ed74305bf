// The shipped main window as the editor builds it: the rectangle of every control of its tree once
// the first frame is on the screen, against the rectangles recorded in
// tests/data/layout/MainWindowRects.txt. The start-up may build and lay the tree out in any order
// it likes; what the player sees must not move by a pixel. A deliberate change of the skin or the
// layout records the file again: run the test with KX_RECORD_MAIN_WINDOW_RECTS=1 under the
// suite's private display (./test.sh -R MainWindowRects) and read the difference before committing.

#include "Application/MFCFrameworkApp.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "ShellTestSupport.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace KX;
namespace fs = std::filesystem;

std::function<void(LApplication&)>& RectsDrainHook()
{
    static std::function<void(LApplication&)> hook;
    return hook;
}

class RectsApplication : public LApplication {
public:
    using LApplication::LApplication;
    bool ProcessQueuedEvents(bool sendIdle) override
    {
        const bool more = LApplication::ProcessQueuedEvents(sendIdle);
        if (RectsDrainHook())
            RectsDrainHook()(*this);
        return more;
    }

protected:
    ~RectsApplication() override = default;
};

std::string RectNumberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// One line per control, parents before children, children in their insertion order: the path of
// names from the root, the position in the parent and the size.
void WriteControlRects(const LControl& control, const std::string& parentPath, std::ostringstream& out)
{
    const std::string path = parentPath + "/" + ToUtf8(control.GetName());
    out << path << ' ' << RectNumberText(control.GetPosition().x) << ' ' << RectNumberText(control.GetPosition().y) << ' '
        << RectNumberText(control.GetSize().x) << ' ' << RectNumberText(control.GetSize().y) << '\n';
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        if (const RCPtr<LControl>& child = control.GetChildAt(index))
            WriteControlRects(*child, path, out);
}

// The window's client size first: the rectangles hold for that size only.
std::string DescribeMainWindowRects(LRootWindow& window)
{
    std::ostringstream out;
    const RectT<int32_t> client = window.GetWindowRect();
    out << "window " << client.width << ' ' << client.height << '\n';
    if (const RCPtr<LControl>& root = window.GetRootControl())
        WriteControlRects(*root, "", out);
    return out.str();
}

// The rectangles at the first pass of the loop after the main window's first frame.
std::string RectsAfterFirstFrame()
{
    std::string rects;
    bool exiting = false;
    RectsDrainHook() = [&](LApplication& app) {
        if (exiting || app.GetMainWindow() == nullptr || app.GetRootWindowCount() == 0)
            return;
        rects = DescribeMainWindowRects(*app.GetRootWindowAt(0));
        exiting = true;
        LApplicationBase<LApplication>::PostExitRequest();
    };
    {
        MFCFrameworkApp<RectsApplication> program;
        const char* arguments[] = {"velmora"};
        program.RunProgram(1, arguments);
    }
    RectsDrainHook() = nullptr;
    return rects;
}

std::string ReadRecordedRects(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line that differs, with its number, for a failure that says where to look.
std::string FirstDifferingRectLine(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected), b(actual);
    std::string lineA, lineB;
    for (int number = 1;; ++number) {
        const bool moreA = bool(std::getline(a, lineA));
        const bool moreB = bool(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "none";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(number) + ": recorded \"" + (moreA ? lineA : "<end>") + "\", now \"" +
                   (moreB ? lineB : "<end>") + "\"";
    }
}

TEST(MainWindowRects, EveryControlKeepsItsRecordedRectangle)
{
    const std::string display = ShellTest::TestDisplay();
    if (display.empty())
        GTEST_SKIP() << "needs a display (scripts/with-display.sh)";
    const ShellTest::EditorOnDisplay editor(display);

    const std::string rects = RectsAfterFirstFrame();
    ASSERT_FALSE(rects.empty()) << "the main window never showed";
    const fs::path recorded = fs::path(KXTest::BuildPaths::testDataFolder) / "layout" / "MainWindowRects.txt";
    const char* record = std::getenv("KX_RECORD_MAIN_WINDOW_RECTS");
    if (record != nullptr && std::string(record) == "1") {
        fs::create_directories(recorded.parent_path());
        std::ofstream(recorded, std::ios::binary) << rects;
        GTEST_SKIP() << "recorded " << recorded;
    }
    const std::string expected = ReadRecordedRects(recorded);
    ASSERT_FALSE(expected.empty()) << "no rectangles recorded in " << recorded;
    EXPECT_TRUE(expected == rects) << "first difference: " << FirstDifferingRectLine(expected, rects);
    EXPECT_TRUE(editor.boxes.boxes.empty()) << "the start showed a message box";
}

} // namespace
