// A skin switch on a window of a thousand controls (each kept by name and given its new
// descriptor), and the registration of both control-class tables on a new factory.
#include "Application/ApplicationControlClasses.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "tests/support/FakeWindowOSServices.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using KX::RCPtr;

// The framework application with just enough for a window without a display: a control factory
// from the start and a fixed font.
class BenchApp : public KX::LFrameworkApp {
public:
    BenchApp() { SetControlFactory(KX::LControlFactory::Create(KX::WideString(u"Velmora"))); }
    KX::HRESULT GetDefaultFont(KX::WideString& family, float& size, int32_t& style) const override
    {
        family = KX::WideString(u"DejaVu Sans");
        size = 9.0f;
        style = 0;
        return KX::S_OK;
    }
};

// Places a cell by its index, 40 to a row at a pitch of 25: index 85 is column 5 of row 2, at x
// 125 and y 50. The last one, 998, lands at 950, 600, inside the 1000 by 1000 client area. Sizes
// below 25 keep neighbours from overlapping.
RCPtr<KX::LLayoutDescriptor> Cell(int index, double size)
{
    RCPtr<KX::LLayoutDescriptor> layout(new KX::LLayoutDescriptor());
    layout->xPosition = {0.0f, KX::kPositionClient, {}, 0.0f, (index % 40) * 25.0};
    layout->yPosition = {0.0f, KX::kPositionClient, {}, 0.0f, (index / 40) * 25.0};
    layout->xSize = {KX::kSizeSelf, {}, 0.0f, size};
    layout->ySize = {KX::kSizeSelf, {}, 0.0f, size};
    return layout;
}

// The control names its skin "Plain" and carries a skin descriptor of the same name and class, so
// the two agree without a skin file.
RCPtr<KX::LControlDescriptor> Described(const char16_t* className, const KX::WideString& name,
    const RCPtr<KX::LLayoutDescriptor>& layout)
{
    RCPtr<KX::LControlDescriptor> descriptor(
        new KX::LControlDescriptor(KX::WideString(className), name, KX::WideString(u"Bench"), KX::WideString(u"Plain")));
    descriptor->SetSkinDescriptor(KX::MakeSkinDescriptor(
        KX::WideString(u"Plain"), KX::WideString(className), KX::WideString(), KX::WideString(), KX::WideString()));
    descriptor->SetLayout(layout);
    return descriptor;
}

// "main": a panel of 999 labels (1,000 controls), laid out in cells of the given size.
RCPtr<KX::LAppSkin> SkinOfCells(const char16_t* skinName, double size)
{
    KX::RCPtrArray<KX::LControlDescriptor> children;
    // The names cell0 to cell998 are the same for every skin built here; a switch relies on them
    // to pair an existing label with its new descriptor.
    for (int index = 0; index < 999; ++index)
        children.Add(Described(u"Framework.Label", KX::WideString(("cell" + std::to_string(index)).c_str()), Cell(index, size)));
    RCPtr<KX::LLayoutDescriptor> whole(new KX::LLayoutDescriptor());
    RCPtr<KX::LControlDescriptor> main = Described(u"Framework.Panel", KX::WideString(u"main"), whole);
    // The labels hang on the panel's skin descriptor, so it is the skin that brings the children.
    main->GetSkinDescriptor()->SetSubControls(children);
    KX::RCPtrArray<KX::LControlDescriptor> controls;
    controls.Add(main);
    return KX::LAppSkin::Create(KX::AppSkinName(KX::WideString(skinName), KX::Array<KX::WideString>()),
        KX::ConstRCPtr<KX::LFontDescriptor>(), RCPtr<KX::LStringTable>(), controls);
}

void BM_SetSkinOnAThousandControls(benchmark::State& state)
{
    RCPtr<BenchApp> app(new BenchApp());
    KX::Array<KX::WideString> recorded;
    // The classes must be known to the factory before the root control is created, since
    // descriptors name them by string.
    KX::RegisterFrameworkControlClasses(*app->GetControlFactory(), recorded);
    KX::RCPtrArray<KX::LAppSkin> skins;
    // The two skins differ in the cell size only, 20 against 24, so each switch resizes every
    // label and moves none.
    skins.Add(SkinOfCells(u"A", 20.0));
    skins.Add(SkinOfCells(u"B", 24.0));
    app->GetControlFactory()->SetApplicationDescriptor(KX::LApplicationDescriptor::Create(KX::WideString(u"Velmora"), skins));
    // Skin 0 runs first and the loop begins with 1, so the first pass is a real switch too.
    app->GetControlFactory()->SetCurrentSkin(0);
    // Handed to the window by address, so it has to outlive the window.
    KX::ControlTesting::FakeWindowOSServices services;
    services.client = {0, 0, 1000, 1000};
    RCPtr<KX::LRootWindow> window(new KX::LRootWindow(RCPtr<KX::LRenderer>(), &services));
    window->CreateRootControl(KX::WideString(u"main"));
    // The application's skin switch has to reach this window, so it is added before the loop.
    app->AddRootWindow(window);
    // The panel and its 999 children make up the thousand. On a mismatch the timed loop does not
    // run, but the teardown below still does.
    if (!window->GetRootControl() || window->GetRootControl()->GetChildCount() != 999)
        state.SkipWithError("the window was not built");
    int32_t next = 1;
    for (auto _ : state) {
        app->SetSkin(next);
        // Alternates 1, 0, 1, so no pass asks for the skin already running.
        next = 1 - next;
        // The fake services keep records of the calls made to them; clearing them stops growth
        // from one pass to the next.
        services.ClearRecords();
    }
    state.counters["controls"] = 1000;
    // The application was declared before the services and outlives them, so it must give up its
    // reference to the window here. The control tree and the window's internal references are then
    // let go while the services still exist.
    app->RemoveRootWindow(window);
    window->SetRootControl(RCPtr<KX::LControl>());
    window->ReleaseInternalReferences();
}
BENCHMARK(BM_SetSkinOnAThousandControls)->Unit(benchmark::kMillisecond);

void BM_RegisterBothTables(benchmark::State& state)
{
    uint32_t registered = 0;
    for (auto _ : state) {
        // A new factory for each pass, so no class is already registered when the rows go in.
        RCPtr<KX::LControlFactory> factory = KX::LControlFactory::Create(KX::WideString(u"Velmora"));
        // Assigned, then added to, so the sum covers one pass and not the whole run.
        registered = KX::RegisterControlClassRows(*factory, KX::GetFrameworkClassRows());
        registered += KX::RegisterControlClassRows(*factory, KX::GetApplicationClassRows());
        benchmark::DoNotOptimize(factory.Get());
    }
    // Reported next to the registered count, so that a row which was not taken shows as a
    // difference between the two.
    state.counters["rows"] = double(KX::GetFrameworkClassRows().size() + KX::GetApplicationClassRows().size());
    state.counters["registered"] = registered;
}
BENCHMARK(BM_RegisterBothTables)->Unit(benchmark::kMicrosecond);

} // namespace
