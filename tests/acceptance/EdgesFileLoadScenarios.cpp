// Load From File refused, as a player meets it: a damaged preset file, an empty one and a SysEx
// dump chosen in the file chooser each get a box of their own that names the file. Driven by the
// X server's keys; judged by the boxes' pictures and the instrument.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"

#include "tests/support/BuildPaths.h"

#include <filesystem>
#include <optional>
#include <string>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

constexpr char kRefusalCaption[] = "Zirazo File Load";

// A refusal box as the screen showed it.
struct RefusalBox
{
    KXTest::RgbImage picture;
    WindowRect rect;
};

class EdgesFileLoadScenarios : public PlayerTest {
protected:
    // The file chosen by Ctrl+O, the refusal box that follows, its picture taken and the box answered.
    static std::optional<RefusalBox> RefusalFor(const fs::path& file, const std::string& shot)
    {
        EXPECT_TRUE(ChooseFile("ctrl+o", file, shot + "-chooser")) << "Ctrl+O opened no file chooser";
        const std::optional<ShownWindow> box = WaitForWindowTitled(kRefusalCaption);
        if (!box)
            return std::nullopt;
        EXPECT_TRUE(WaitUntilFocused(*box));
        WaitForStillWholeScreen();
        ScreenScreenshot(shot);
        RefusalBox refusal{Capture(), box->rect};
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(*box)) << kRefusalCaption << " stayed open";
        return refusal;
    }
    // Two boxes read apart: another size, or other pixels where they lie.
    static bool ReadApart(const RefusalBox& a, const RefusalBox& b)
    {
        if (a.rect.width != b.rect.width || a.rect.height != b.rect.height)
            return true;
        return ChangedPixels(a.picture, b.picture, a.rect) > 40;
    }
};

TEST_F(EdgesFileLoadScenarios, EachRefusedFileGetsATextOfItsOwnNamingIt)
{
    ASSERT_TRUE(WaitForStillScreen());
    const std::string preset = FactoryPreset();
    ASSERT_FALSE(preset.empty());
    const std::string cutoffBefore = SimCommand("get 6");
    const fs::path cut = WriteDropFile("Cut In Half.varnbrevandel", preset.substr(0, preset.size() / 2));
    const fs::path scratched = WriteDropFile("Scratched Copy.varnbrevandel", preset.substr(0, preset.size() / 2));
    const fs::path empty = WriteDropFile("Nothing Inside.varnbrevandel", "");
    const fs::path dump = WriteDropFile("Studio Dump.syx",
                                        ReadFile(fs::path(KXTest::BuildPaths::testDataFolder) / "acceptance/Dropped Dump.SYX"));

    const std::optional<RefusalBox> cutBox = RefusalFor(cut, "edges-load-damaged");
    ASSERT_TRUE(cutBox) << "no box for a damaged file";
    const std::optional<RefusalBox> scratchedBox = RefusalFor(scratched, "edges-load-damaged-other-name");
    ASSERT_TRUE(scratchedBox) << "no box for the second damaged file";
    const std::optional<RefusalBox> emptyBox = RefusalFor(empty, "edges-load-empty");
    ASSERT_TRUE(emptyBox) << "no box for an empty file";
    const std::optional<RefusalBox> dumpBox = RefusalFor(dump, "edges-load-sysex-dump");
    ASSERT_TRUE(dumpBox) << "no box for a SysEx dump";

    // The same damage in two files reads apart only by the file's name.
    EXPECT_TRUE(ReadApart(*cutBox, *scratchedBox)) << "the box does not name the file";
    EXPECT_TRUE(ReadApart(*cutBox, *emptyBox)) << "an empty file reads as a damaged one";
    EXPECT_TRUE(ReadApart(*cutBox, *dumpBox)) << "a SysEx dump reads as a damaged file";
    EXPECT_TRUE(ReadApart(*emptyBox, *dumpBox)) << "a SysEx dump reads as an empty file";
    EXPECT_EQ(SimCommand("get 6"), cutoffBefore) << "a refused file reached the instrument";
    EXPECT_TRUE(Session().EditorRuns());
}

} // namespace
} // namespace KXAcceptance
