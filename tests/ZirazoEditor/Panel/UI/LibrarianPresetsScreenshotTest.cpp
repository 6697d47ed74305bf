// A picture of the presets tab as the shipped descriptor dresses it, painted by the program's
// renderer: build/screenshots/libui-1/librarian-presets.png, with tags in the browser's second
// column, two favourite stars, the tag filter checked and the entry editor showing a tagged preset.
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "tests/ZirazoEditor/Panel/UI/LibrarianPresetsTestSupport.h"
#include "tests/support/Screenshot.h"

#include <filesystem>

namespace KX::Testing {
namespace {

class LibrarianPresetsScreenshot : public LibrarianPresetsTest {
protected:
    LibrarianPresetsScreenshot()
    {
        SetApplicationRendererSource([r = gdi] { return RCPtr<LRenderer>(r.Get()); });
    }
    ~LibrarianPresetsScreenshot() override { SetApplicationRendererSource(nullptr); }

    RCPtr<LGDIRenderer> gdi{new LGDIRenderer()};
};

TEST_F(LibrarianPresetsScreenshot, PresetsTabWithTagsStarsAndACheckedFilter)
{
    AddPreset("Deep Pad");
    AddPreset("Glass Keys");
    AddPreset("Night Drone");
    SetTags(u"Keys", {9});
    SetTags(u"Glass Keys", {9, 10});
    SetTags(u"Deep Pad", {10, 13});
    SetTags(u"Bass", {2});
    SetTags(u"Night Drone", {13});
    MakePage();
    ASSERT_TRUE(page);
    StarRow(RowOf(u"Glass Keys"), true);
    StarRow(RowOf(u"Deep Pad"), true);
    Drain();
    CheckTag(9);
    CheckTag(10);
    for (const char16_t* name : {u"Keys", u"Deep Pad", u"Glass Keys"})
        EXPECT_NE(RowOf(name), -1) << "Keys or Pads";
    EXPECT_EQ(RowOf(u"Night Drone"), -1);
    SelectRow(RowOf(u"Glass Keys"));
    EXPECT_EQ(Narrow(page->GetEntryEditor()->GetNameTextBox()->GetText()), "Glass Keys");
    EXPECT_TRUE(FirstColumn()->IsItemChecked(RowOf(u"Glass Keys")));

    std::filesystem::create_directories(std::filesystem::path(ScreenshotPath("libui-1/x")).parent_path());
    const int32_t width = int32_t(kPageRect.width), height = int32_t(kPageRect.height);
    page->SetRect(kPageRect);
    SizeLooks(*page);
    RenderScreenshot("libui-1/librarian-presets", width, height, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        RCPtrArray<LControl> unclipped;
        page->Paint(renderer, dirty, &unclipped, false);
    });
}

} // namespace
} // namespace KX::Testing
