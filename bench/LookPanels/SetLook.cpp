// Loading a look into the look panel of the editors' skin, as the control editor does on every
// look selection: the client part into the part editor, the non-client list into its panel (name
// box refill, docked-part rows, the shown docked part) and the text into its boxes, colour and
// font. Each iteration loads the other of two looks, in original-look and in override-look mode.

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"
#include "tests/support/ScopedApplicationRenderer.h"
#include "tests/support/TestRootControl.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;

// Times LLookEditPanel::SetLook on two panels, one for original looks and one for override looks.
// LookScene loads the application, creates both panels under a test root control and builds two
// looks from a few parts. RunSetLook takes the panel that fits the mode and loads the two looks in
// turn. If a step of the setup fails, the scene stays incomplete, and Ready must be asked before
// its looks or panels are used.
ConstRCPtr<LVisualPartDescriptor> Part(const char16_t* name, uint32_t argb)
{
    return LVisualPartDescriptor::CreateColorPart(WideString(name),
        LColorizer::GetAnonymousColorizer(ColorF().SetARGB(argb), 0), BitmapSize{24, 24}, ResizeType::Tile, 1.0f, {});
}

// The offset counts inwards from each edge, so right and bottom get it negated: 3 gives 3, 3, -3,
// -3.
ConstRCPtr<LDockedPart> Edge(const ConstRCPtr<LVisualPartDescriptor>& part, int32_t sides, int32_t offset)
{
    DockedPartPlacement placement;
    placement.anchors = sides;
    placement.offsetLeft = placement.offsetTop = offset;
    placement.offsetRight = placement.offsetBottom = -offset;
    return LDockedPart::Create(part, placement);
}

struct LookScene {
    // Returns early when the application, the skin or the root is missing, which leaves both
    // panels null for Ready to find.
    LookScene()
    {
        const RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> recorded;
        RegisterFrameworkControlClasses(*factory, recorded);
        // The root's class belongs to the test support, so it is registered apart from the
        // framework's classes; root is created from this factory below.
        factory->RegisterControlClass(WideString(KXTest::TestRootControl::kSkinClassName),
                                      &CreateControlInstance<KXTest::TestRootControl>);
        JsonSkinStorageBackend storage;
        storage.SetRootPath(WideString(u"::"));
        RCPtr<LApplicationDescriptor> application;
        if (storage.LoadApplication(application, ApplicationDescriptorFileName) != S_OK)
            return;
        factory->SetApplicationDescriptor(application);
        RCPtr<LAppSkin> editorSkin;
        for (uint32_t index = 0; index < application->GetAppSkins().GetCount(); ++index)
            if ((*application->GetAppSkins().GetAt(index))->GetName().name == WideString(u"Framework.Skinning"))
                editorSkin = *application->GetAppSkins().GetAt(index);
        root = KXTest::TestRootControl::Create(*factory);
        if (!editorSkin || !root)
            return;
        original = Make(*factory, *editorSkin, u"lookEditPanel");
        overrides = Make(*factory, *editorSkin, u"overrideLookEditPanel");
        MakeLooks();
    }
    // The panel gets root as its parent, so root must exist first. The result is null when the
    // skin lacks the name or the control is of another class.
    RCPtr<LLookEditPanel> Make(LControlFactory& factory, LAppSkin& skin, const char16_t* name)
    {
        const int32_t index = skin.FindSubControlIndex(WideString(name));
        if (index < 0)
            return {};
        const RCPtr<LControl> made = factory.CreateControl(*skin.GetControls().GetAt(uint32_t(index)), RCPtr<LControl>(root.Get()));
        return RCPtr<LLookEditPanel>(dynamic_cast<LLookEditPanel*>(made.Get()));
    }
    void MakeLooks()
    {
        const ConstRCPtr<LVisualPartDescriptor> face = Part(u"BenchLook.Face", 0xFF303840u);
        const ConstRCPtr<LVisualPartDescriptor> rim = Part(u"BenchLook.Rim", 0xFF8090A0u);
        // Four docked parts give the non-client panel several rows to fill. The side masks are 3,
        // 12, 9 and 6, so each of the four side bits occurs twice, and the offsets 0 to 3 make
        // every part different.
        const ConstRCPtr<LNonClientList> frame = LNonClientList::Create(WideString(u"BenchLook.Frame"),
            {Edge(rim, 1 | 2, 0), Edge(rim, 4 | 8, 1), Edge(face, 1 | 8, 2), Edge(face, 2 | 4, 3)});
        TextPlacement placement;
        placement.x = {0.0f, 4, 1.0f, -4, 0.5f};
        placement.y = {0.0f, 2, 1.0f, -2, 0.5f};
        const ConstRCPtr<LLookTextDescriptor> text(new LLookTextDescriptor(placement,
            LVisualPartDescriptor::GetAnonymousColorPart(LColorizer::GetAnonymousColorizer(ColorF().SetARGB(0xFFF0F0F0u), 0),
                BitmapSize{4, 4}, ResizeType::Stretch, 1.0f, {}),
            ConstRCPtr<LFontDescriptor>()));
        const ConstRCPtr<LDockedPart> client = LDockedPart::Create(face, DockedPartPlacement::AllEdges(2, 2, -2, -2));
        // Has a client, a frame and a text of its own but no overrides, while the plain look has
        // only a client of its own. In original-look mode the rounds thus switch between a full
        // look and a nearly bare one.
        RCPtr<LLookDescriptor> framed(new LLookDescriptor(
            LLookDescriptorBase::Create(WideString(u"BenchLook.Framed"), client, frame, text)));
        RCPtr<LLookDescriptor> plain(new LLookDescriptor(LLookDescriptorBase::Create(WideString(u"BenchLook.Plain"),
            LDockedPart::Create(rim, DockedPartPlacement::AllEdges(1, 1, -1, -1)), ConstRCPtr<LNonClientList>(),
            ConstRCPtr<LLookTextDescriptor>())));
        // In override mode it is this look that has something to show: a client and a frame. The
        // text override is the NoLookTextDescriptor value, not an empty reference like the one the
        // look's own text has.
        plain->SetOverrides(client, frame, NoLookTextDescriptor());
        // Stored only after SetOverrides, since the array holds the looks as const.
        looks[0] = ConstRCPtr<LLookDescriptor>(framed.Get());
        looks[1] = ConstRCPtr<LLookDescriptor>(plain.Get());
    }
    // The order matters: MakeLooks runs right after the panels are created, so once both panels
    // are there the looks are set too and can be dereferenced. Before that they may be null.
    bool Ready() const { return original && overrides && looks[0]->GetContent() && looks[1]->GetContent(); }

    // The renderer is declared first and so goes last. The looks and panels are released before
    // root, and root before the app.
    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<Testing::TestApp> app{new Testing::TestApp()};
    RCPtr<KXTest::TestRootControl> root;
    RCPtr<LLookEditPanel> original, overrides;
    ConstRCPtr<LLookDescriptor> looks[2];
};

void RunSetLook(benchmark::State& state, bool overrideMode)
{
    LookScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the look panels were not built from the editors' skin");
        return;
    }
    // Only a reference to the scene's pointer, which is good for as long as the scene lives.
    const RCPtr<LLookEditPanel>& panel = overrideMode ? scene.overrides : scene.original;
    // Even calls load the framed look and odd calls the plain one, so no round loads the look that
    // is already shown.
    int call = 0;
    for (auto _ : state)
        panel->SetLook(scene.looks[call++ % 2], overrideMode, ConstRCPtr<LFontDescriptor>());
}

void BM_SetLook_OriginalLook(benchmark::State& state) { RunSetLook(state, false); }
void BM_SetLook_OverrideLook(benchmark::State& state) { RunSetLook(state, true); }

BENCHMARK(BM_SetLook_OriginalLook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetLook_OverrideLook)->Unit(benchmark::kMillisecond);

} // namespace
