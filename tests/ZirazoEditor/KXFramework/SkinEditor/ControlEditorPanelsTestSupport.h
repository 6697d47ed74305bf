/*
 * Builds real editor panels without the editor around them. SetUp loads the application
 * descriptor, picks out one skin, gives the descriptor to the app's control factory and makes a
 * bare host control. Make then looks a placement up in that skin by name and creates it under the
 * host, so it works only after SetUp has succeeded. Listen and Paint act on what Make returned,
 * and Paint draws the host, so the picture shows whatever the host holds.
 */
#pragma once
// The control editor's panels as the editors' skin document dresses them, under a small host of
// the test's own: the shipped descriptors are read from the program's resources, every framework
// class is registered, and the panels are made from the "Framework.Skinning" skin's placements.
// The host counts the panel's NID_VALUE_CHANGE; message boxes answer what the test says.

#include "tests/ZirazoEditor/KXFramework/Controls/ButtonTestSupport.h"
#include "tests/ZirazoEditor/KXFramework/Controls/LevelMeterScreenshotSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {

class EditorPanelsApp : public ClockedApp {
public:
    int32_t ShowMessageBox(const WideString& text, const WideString& caption, uint32_t style) override
    {
        // One string per box, so a caption "Save", text "Sure?" and style 4 are kept as "Save:
        // Sure? (4)" and a test can compare the whole call at once.
        questions.push_back(Narrow(caption) + ": " + Narrow(text) + " (" + std::to_string(style) + ")");
        return answer;
    }
    std::vector<std::string> questions;
    int32_t answer = 6;
};

template <class App>
class ControlEditorPanelsFixtureT : public ::testing::Test {
protected:
    void SetUp() override
    {
        Array<WideString> frameworkNames;
        RegisterFrameworkControlClasses(*app->GetControlFactory(), frameworkNames);
        // The load below passes only a file name, so the root has to be set first.
        storage.SetRootPath(WideString(u"::"));
        ASSERT_EQ(storage.LoadApplication(application, ApplicationDescriptorFileName), S_OK);
        for (uint32_t index = 0; index < application->GetAppSkins().GetCount(); ++index)
            if ((*application->GetAppSkins().GetAt(index))->GetName().name == WideString(u"Framework.Skinning"))
                editorSkin = *application->GetAppSkins().GetAt(index);
        ASSERT_TRUE(editorSkin) << "the editors' skin document is among the resources";
        app->GetControlFactory()->SetApplicationDescriptor(application);
        host = MakeHost(u"host");
    }
    // The family list is static in LFont and would outlive the fixture, so a test that called
    // FakeFamilies must not leave its names to the next one.
    void TearDown() override { LFont::SetInstalledFamilies(Array<WideString>()); }

    // The panel the skin places under that name, made under the host.
    RCPtr<LControl> MakeHost(const char16_t* name)
    {
        ControlSpec spec;
        spec.name = name;
        spec.place = {0, 0, 640, 480};
        RCPtr<LControl> made = Create(*app, spec);
        made->SetRect({0, 0, 640, 480});
        return made;
    }
    // Gives null both when the skin has no placement of that name and when the created control is
    // not a T, so callers check the result before using it.
    template <class T>
    RCPtr<T> Make(const char16_t* name, RCPtr<LControl> parent = {})
    {
        if (!parent)
            parent = host;
        const int32_t index = editorSkin->FindSubControlIndex(WideString(name));
        // Tested before the cast below, where -1 would turn into 4294967295.
        if (index < 0)
            return {};
        const RCPtr<LControl> made =
            app->GetControlFactory()->CreateControl(*editorSkin->GetControls().GetAt(uint32_t(index)), parent);
        RCPtr<T> panel(dynamic_cast<T*>(made.Get()));
        // Keeps the size the skin gave and moves the panel to 10, 10, which is half of the 20 that
        // Paint adds to each dimension: a panel 300 wide gives a picture 320 wide.
        if (panel)
            panel->SetRect({10, 10, panel->GetSize().x, panel->GetSize().y});
        return panel;
    }
    static void FakeFamilies(std::initializer_list<const char16_t*> names)
    {
        Array<WideString> families;
        for (const char16_t* name : names)
            families.Add(WideString(name));
        LFont::SetInstalledFamilies(families);
    }
    // The host's record of the panel's changes.
    RCPtr<NotificationLog> Listen(const RCPtr<LControl>& panel)
    {
        RCPtr<NotificationLog> log = MakeLog();
        log->Watch(panel, {NID_VALUE_CHANGE});
        return log;
    }
    void Paint(const std::string& name, LControl& panel)
    {
        const int32_t width = int32_t(panel.GetSize().x) + 20, height = int32_t(panel.GetSize().y) + 20;
        // The "/x" is a dummy file name: parent_path drops it and leaves the folder to create.
        std::filesystem::create_directories(std::filesystem::path(ScreenshotPath(shotFolder + "/x")).parent_path());
        RenderScreenshot(shotFolder + "/" + name, width, height, [&](LGDIRenderer& renderer) {
            renderer.FillRect({0, 0, width, height}, ColorF().SetARGB(0xFF15171Au), true);
            // One dirty rectangle over the whole picture, so no part is left out of the paint.
            RectList dirty;
            dirty.AddRect(PixelRect{0, 0, width, height});
            RCPtrArray<LControl> unclipped;
            host->Paint(renderer, dirty, &unclipped, false);
        });
    }

    // Declared first, so it is in place before the app is constructed and goes only after the app
    // and the controls are destroyed.
    ScopedGdiMeasuring measuring;
    RCPtr<App> app{new App()};
    JsonSkinStorageBackend storage;
    RCPtr<LApplicationDescriptor> application;
    RCPtr<LAppSkin> editorSkin;
    RCPtr<LControl> host;
    std::string shotFolder = "skined-1b";
};

using ControlEditorPanelsFixture = ControlEditorPanelsFixtureT<EditorPanelsApp>;

} // namespace KX::Testing
