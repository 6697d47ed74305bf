// Files dragged from the desktop over a window: a panel that takes files takes them wherever they
// land on it, its children and their children included, and its own refusal stands.

#include "DragTestSupport.h"

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::ControlTesting {
namespace {

// Takes a drop of one file only, and keeps what was dropped.
class FilePanel : public DragProbe {
public:
    using DragProbe::DragProbe;
    // The answer rests on the count alone: one file is taken, two are refused, and so is an empty
    // list.
    bool QueryDropFiles(const WideStringArray& files) override { return files.GetCount() == 1; }
    HRESULT DropFiles(const WideStringArray& files) override
    {
        for (uint32_t i = 0; i < files.GetCount(); ++i)
            dropped.push_back(ToUtf8(*files.GetAt(i)));
        return 0;
    }
    std::vector<std::string> dropped;
};

class RootWindowFileDrop : public ::testing::Test {
protected:
    // Positions count from the parent's corner. Panel, list and row all start at 0,0, so their
    // numbers are window coordinates too: the row ends at y 20, the list at y 200, and the panel
    // runs on to y 300. The other control fills x 200 to 400 beside them.
    void SetUp() override
    {
        services.client = {0, 0, 400, 300};
        top = Placed<DragProbe>(nullptr, "top", {0, 0, 400, 300});
        window->SetRootControl(top);
        panel = Placed<FilePanel>(top.Get(), "panel", {0, 0, 200, 300});
        list = Placed<DragProbe>(panel.Get(), "list", {0, 0, 200, 200});
        row = Placed<DragProbe>(list.Get(), "row", {0, 0, 200, 20});
        other = Placed<DragProbe>(top.Get(), "other", {200, 0, 200, 300});
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }
    // A whole drag from entering the window to the drop at the point: whether it was accepted.
    bool DropAt(PointT<int32_t> point, std::initializer_list<const char*> names)
    {
        // The files must be set before DragOver, whose result is the answer to them. Drop is
        // called even after a refusal, so a test can check that refused files are not delivered,
        // and DragLeave ends the drag before the next one.
        RCPtr<LDropFileList> files(new LDropFileList());
        for (const char* name : names)
            files->Add(FromUtf8(name));
        window->SetDropFiles(files);
        const bool accepted = window->DragOver(point);
        window->Drop();
        window->DragLeave();
        return accepted;
    }

    RCPtr<ClockApp> app{new ClockApp()};
    // Declared before the window, which is given its address, so it is destroyed after it.
    FakeWindowOSServices services;
    RCPtr<KXTest::RecordingRenderer> renderer{new KXTest::RecordingRenderer()};
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services)};
    RCPtr<DragProbe> top, list, row, other;
    RCPtr<FilePanel> panel;
};

TEST_F(RootWindowFileDrop, APanelTakesFilesDroppedAnywhereOnItsChildren)
{
    // The points sit at y 10 inside the row, y 100 below the row but in the list, and y 250 below
    // the list. All three have to end at the panel.
    const struct {
        const char* where;
        PointT<int32_t> point;
    } cases[] = {{"a row of the list", {50, 10}}, {"the list below its rows", {50, 100}}, {"the panel itself", {50, 250}}};
    for (const auto& c : cases) {
        // Without this the drops of earlier cases would still be in the list compared below.
        panel->dropped.clear();
        EXPECT_TRUE(DropAt(c.point, {"/in/a.syx"})) << c.where;
        EXPECT_EQ(panel->dropped, std::vector<std::string>{"/in/a.syx"}) << c.where;
    }
}

TEST_F(RootWindowFileDrop, ThePanelsRefusalStandsAndOutsideItNothingTakesTheFiles)
{
    EXPECT_FALSE(DropAt({50, 10}, {"/in/a.syx", "/in/b.syx"})) << "the panel takes one file only";
    EXPECT_TRUE(panel->dropped.empty());
    EXPECT_FALSE(DropAt({300, 10}, {"/in/a.syx"})) << "beside the panel";
    EXPECT_TRUE(panel->dropped.empty());
    WideStringArray one;
    one.Add(FromUtf8("/in/a.syx"));
    // Called directly, without a window drag: the row asks upwards through the list to the panel,
    // which accepts a single file. Once detached it has nobody to ask.
    EXPECT_TRUE(row->QueryDropFiles(one));
    row->AttachToParent(RCPtr<LControl>());
    EXPECT_FALSE(row->QueryDropFiles(one)) << "a control without a parent takes nothing";
    EXPECT_EQ(row->DropFiles(one), S_FALSE);
    EXPECT_TRUE(panel->dropped.empty());
}

} // namespace
} // namespace KX::ControlTesting
