// The look editor's panels on the editors' shipped skin: showing one colour in the colour
// selector, and one step of the part panel's offset X across a 512-frame filmstrip that the
// benchmark writes (the size limits follow the picture each time).
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/SkinEditor/ColorizerColorSelectorPanel.h"
#include "KXFramework/SkinEditor/PartEditPanel.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace KX;

// Times two panels of the look editor, created from the editors' own skin without a window. Scene
// installs a GDI+ renderer as the application's, registers the control classes, loads the
// application and picks out the editors' skin, from which Make creates a panel by name. The colour
// benchmark then sets one colour per round. The part benchmark first writes a filmstrip and makes
// its folder the skin folder, then creates the panel, selects the picture and moves the offset.
// Panels are declared after their Scene and so are destroyed before it.
class BenchApp : public LFrameworkApp {
public:
    BenchApp() { SetControlFactory(LControlFactory::Create(WideString(u"Velmora"))); }
    // Fills all three outputs with fixed values, so the default font is not taken from the
    // system's settings.
    HRESULT GetDefaultFont(WideString& family, float& size, int32_t& style) const override
    {
        family = WideString(u"DejaVu Sans");
        size = 9.0f;
        style = 0;
        return S_OK;
    }
};

struct Scene {
    Scene()
    {
        SetApplicationRendererSource([r = renderer] { return RCPtr<LRenderer>(r.Get()); });
        const RCPtr<LControlFactory>& factory = app->GetControlFactory();
        Array<WideString> names;
        RegisterFrameworkControlClasses(*factory, names);
        factory->Load(WideString(u"::"), 9);
        JsonSkinStorageBackend storage;
        storage.SetRootPath(WideString(u"::"));
        storage.LoadApplication(application, ApplicationDescriptorFileName);
        // If no skin has this name, editorSkin stays null and Make returns null for every panel.
        for (uint32_t index = 0; index < application->GetAppSkins().GetCount(); ++index)
            if ((*application->GetAppSkins().GetAt(index))->GetName().name == WideString(u"Framework.Skinning"))
                editorSkin = *application->GetAppSkins().GetAt(index);
        factory->SetApplicationDescriptor(application);
    }
    // The skin folder is reset before its files are deleted, and the renderer source is taken away
    // last. The error code keeps remove_all from throwing in a destructor; folder is empty when no
    // filmstrip was asked for.
    ~Scene()
    {
        SkinUtils::SetSkinFolder(WideString());
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
        SetApplicationRendererSource(nullptr);
    }
    // Gives null when the skin or the named control is missing. The control is created without a
    // parent.
    RCPtr<LControl> Make(const char16_t* name)
    {
        const int32_t index = editorSkin ? editorSkin->FindSubControlIndex(WideString(name)) : -1;
        if (index < 0)
            return {};
        return app->GetControlFactory()->CreateControl(*editorSkin->GetControls().GetAt(uint32_t(index)),
                                                       RCPtr<LControl>());
    }
    // A filmstrip of 512 frames of 32 x 32 one above the other, in a skin folder of its own.
    bool WriteFilmstrip()
    {
        std::random_device random;
        // The random number keeps runs at the same time apart. The path goes into the member
        // before anything is created, so the destructor also clears up after a failed write.
        folder = std::filesystem::temp_directory_path() / ("kxbench-" + std::to_string(random()));
        std::filesystem::create_directories(folder / "Images");
        const int32_t width = 32, height = 32 * 512;
        // 32 * 16,384 pixels of four bytes take 2 MiB. The vector is declared before the image
        // that wraps its memory, and so outlives it.
        std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF808080u);
        auto image = Platform::PixelImage::WrapPixels(width, height, width * 4, reinterpret_cast<uint8_t*>(pixels.data()));
        if (!image || !image->WritePng((folder / "Images" / "filmstrip512.png").string()))
            return false;
        SkinUtils::SetSkinFolder(WideString(folder.string().c_str()));
        return true;
    }
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<BenchApp> app{new BenchApp()};
    RCPtr<LApplicationDescriptor> application;
    RCPtr<LAppSkin> editorSkin;
    std::filesystem::path folder;
};

// Argument 0: the named colours in turn (each selects its list entry); 1: sixteen colours that no
// entry has, in turn (each shows a swatch of its own).
void BM_ColorSelectorSetColor(benchmark::State& state)
{
    Scene scene;
    const RCPtr<LControl> made = scene.Make(u"colorSelectorPanel");
    // Null both when Make found nothing and when the control is of another class.
    auto* panel = dynamic_cast<LColorizerColorSelectorPanel*>(made.Get());
    if (panel == nullptr) {
        state.SkipWithError("no colour selector in the editors' skin");
        return;
    }
    const auto& colors = LColorizerColorSelectorPanel::NamedColors();
    const bool custom = state.range(0) == 1;
    size_t next = 0;
    for (auto _ : state) {
        ColorF color;
        // Sixteen steps raise red, green and blue by one each, from 0x80123456 to 0x80214365. No
        // byte overflows into the next, so the alpha stays 0x80.
        color.SetARGB(custom ? 0x80123456u + uint32_t(next % 16) * 0x010101u : colors[next % colors.size()].argb);
        panel->SetColor(color);
        ++next;
    }
}
BENCHMARK(BM_ColorSelectorSetColor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PartOffsetStepOnAFilmstrip(benchmark::State& state)
{
    Scene scene;
    // Must come before Make, so that the new folder is in place when the panel is created.
    if (!scene.WriteFilmstrip()) {
        state.SkipWithError("the filmstrip could not be written");
        return;
    }
    const RCPtr<LControl> made = scene.Make(u"partEditPanel");
    auto* panel = dynamic_cast<LPartEditPanel*>(made.Get());
    if (panel == nullptr) {
        state.SkipWithError("no part panel in the editors' skin");
        return;
    }
    panel->SetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>());
    panel->GetUsesImageButton()->SetChecked(true);
    const RCPtr<LListBox> images = panel->GetImageBox()->GetListBox();
    const int32_t index = images ? images->FindItem(WideString(u"filmstrip512.png"), true) : -1;
    if (index < 0) {
        state.SkipWithError("the filmstrip is not among the images");
        return;
    }
    // Going through -1 makes the next call a real change of selection, even if the filmstrip was
    // selected already.
    panel->GetImageBox()->SetSelectedIndex(-1);
    panel->GetImageBox()->SetSelectedIndex(index);
    // With a width of 16 and offsets from 0 to 15, the part ends at 31 at most, inside the
    // picture's width of 32.
    panel->GetWidthUpDown()->SetValue(16);
    int32_t x = 0;
    for (auto _ : state) {
        // Runs 1, 2 up to 15, then 0 again, so each round sets a value other than the last one.
        x = (x + 1) % 16;
        panel->GetOffsetXUpDown()->SetValue(x);
    }
    state.counters["height"] = panel->GetHeightUpDown()->GetRangeMaximum();
}
BENCHMARK(BM_PartOffsetStepOnAFilmstrip)->Unit(benchmark::kMicrosecond);

} // namespace
