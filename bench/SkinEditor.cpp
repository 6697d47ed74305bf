// Skin editor: the skin file lookup over a folder of 2,000 skin files (it runs for each control
// skin while a descriptor loads), and one whole generation run (classes document, registrations,
// skeletons, includes) over 200 application classes of 10 children each.
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/SkinEditor/ControlClasses.h"
#include "KXFramework/SkinEditor/SkinFileLookup.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/SkinEditor/SourceGeneration.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/ZirazoEditor/KXFramework/ControlBase/DescriptorTestSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {
using namespace KX;
namespace fs = std::filesystem;

using BenchApp = Testing::TestApp;

// A temporary skin folder named after the process id, so that runs side by side do not share one.
// The skin folder setting is global, so only one of these may be alive at a time.
struct SkinFolder {
    SkinFolder() : path(fs::temp_directory_path() / ("kxbench-skined-" + std::to_string(::getpid())))
    {
        fs::create_directories(path);
        SkinUtils::SetSkinFolder(FromUtf8(path.string()));
    }
    ~SkinFolder()
    {
        // The setting is withdrawn before the files go, so that it no longer names a folder being
        // deleted.
        SkinUtils::SetSkinFolder(WideString());
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Creates missing parent folders and replaces an existing file. The stream is a temporary, so
    // the file is closed and complete on return; binary mode keeps line ends as given.
    void Write(const std::string& relative, const std::string& text) const
    {
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }
    fs::path path;
};

void BM_FindControlSkinFile(benchmark::State& state)
{
    SkinFolder folder;
    // Four name endings for each of 500 skins give the 2,000 files, such as
    // Skin250--Wide_Gloss.skn. The files are empty, since only their names matter to the lookup.
    const char* tags[] = {"", "--Wide", "--Gloss", "--Wide_Gloss"};
    for (int skin = 0; skin < 500; ++skin)
        for (const char* tag : tags)
            folder.Write("AppSkins/Knobs/Skin" + std::to_string(skin) + tag + ".skn", "");
    for (auto _ : state) {
        StringArrayT<char16_t, char> wanted;
        wanted.Add(WideString(u"Gloss"));
        // No file carries this tag, so the lookup meets a wish that cannot be met in full.
        wanted.Add(WideString(u"Dark"));
        // The skin asked for lies in the middle of the numbering, and its four files differ only
        // in their tags.
        benchmark::DoNotOptimize(SkinUtils::FindControlSkinFile(WideString(u"Knobs"), WideString(u"Skin250"), wanted));
    }
}
BENCHMARK(BM_FindControlSkinFile)->Unit(benchmark::kMillisecond);

void BM_GenerationRun(benchmark::State& state)
{
    SkinFolder folder;
    // Both templates have to be in the folder before the first run. The generator fills in the
    // names between dollar signs, here for the class, its base and its children.
    folder.Write("SharedComponents/SkeletonTemplates/HeaderTemplate.h",
        "#include \"$BaseNameNoL$.h\"\nclass $ClassName$ : public $BaseName$\n{\n$ChildrenDeclarations$"
        "$ChildrenNotificationDeclarations$};\n");
    folder.Write("SharedComponents/SkeletonTemplates/SourceTemplate.cpp",
        "#include \"$ClassNameNoL$.h\"\n$ChildrenDefinitions$$ChildrenNotifiations$$ChildrenNotificationMethods$");
    RCPtr<BenchApp> app(new BenchApp());
    const RCPtr<LControlFactory>& factory = app->GetControlFactory();
    // Knobs and panels are registered with the plain control's creator; the run needs their class
    // names, not their behaviour.
    factory->RegisterControlClass(WideString(u"Framework.Knob"), &LControl::Create<LControl>);
    RCPtrArray<LControlDescriptor> controls;
    for (int index = 0; index < 200; ++index) {
        const WideString className = WideString::Format(u"App.Section%dPanel", index);
        factory->RegisterControlClass(className, &LControl::Create<LControl>);
        // Each panel gets a class name of its own, App.Section0Panel to App.Section199Panel, which
        // gives the run 200 distinct classes.
        RCPtr<LControlDescriptor> panel(new LControlDescriptor(className, WideString::Format(u"section%d", index),
            WideString(), WideString()));
        panel->SetSkinDescriptor(MakeSkinDescriptor(WideString(u"Plain"), className, WideString(), WideString(), WideString()));
        // The names knob0 to knob9 repeat in every panel, so they are unique only within their
        // class. Over all panels this makes 2,000 children.
        for (int child = 0; child < 10; ++child)
            panel->InsertSubControl(RCPtr<LControlDescriptor>(new LControlDescriptor(WideString(u"Framework.Knob"),
                WideString::Format(u"knob%d", child), className, WideString(u"Plain"))));
        controls.Add(panel);
    }
    Array<WideString> noSuffixes;
    RCPtrArray<LAppSkin> skins;
    skins.Add(LAppSkin::Create(AppSkinName(WideString(u"Main"), noSuffixes), {}, {}, controls));
    // The generation functions take no arguments, so the descriptor must be in place on the
    // factory before the loop.
    factory->SetApplicationDescriptor(LApplicationDescriptor::Create(WideString(u"Velmora"), skins));
    for (auto _ : state) {
        // The folder is not emptied between passes, so from the second one on the run finds the
        // files the first has written.
        SkinUtils::WriteControlClasses();
        SkinUtils::WriteControlClassRegistrations();
        SkinUtils::WriteSkeletonSources();
    }
}
BENCHMARK(BM_GenerationRun)->Unit(benchmark::kMillisecond);

} // namespace
