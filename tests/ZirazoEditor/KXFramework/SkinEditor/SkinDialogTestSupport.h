/*
 * Starts a framework application with a shown main window, gives its control factory the framework
 * classes and the application descriptor loaded from the "::" root, and creates one dialog by its
 * descriptor name for each test. SetUp works in that order because the dialog is made from what
 * the factory already holds. Screenshot then shows, paints and captures the dialog's window, and
 * TearDown destroys the windows again.
 */
#pragma once
// The editors' small dialogs in windows of their own under Xvfb, made from the shipped editors'
// skin as their openers make them (ControlEditorChildren::CreateEditorDialog), over a shown main
// window; screenshots of a dialog's window.

#include "tests/ZirazoEditor/KXFramework/Controls/DialogWindowTestSupport.h"

#include "KXFramework/Application/ClassRegistry/FrameworkClasses.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace KX::Testing {

class SkinDialogApp : public DialogWindowApp {
public:
    // Names the LFrameworkApp version outright, so any override in DialogWindowApp is passed over
    // and the window comes from the skin's descriptor.
    HRESULT CreateRootWindowByName(const WideString& name, const RCPtr<LAppSkin>& skin, uint32_t options,
                                   RCPtr<LRootWindow>& window) override
    {
        return LFrameworkApp::CreateRootWindowByName(name, skin, options, window);
    }
    // The helper reports failure through an empty pointer, which is turned into E_FAIL here for
    // callers that test the HRESULT.
    HRESULT CreateRootWindow(const ConstRCPtr<LControlDescriptor>& descriptor, uint32_t options,
                             RCPtr<LRootWindow>& window) override
    {
        window = ApplicationWindows::CreateRootWindow(*this, descriptor, options);
        return window ? S_OK : E_FAIL;
    }
};

template <class Dialog>
class SkinDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at once and the test body does not run, so the dialog stays empty;
        // TearDown still runs.
        if (std::getenv("DISPLAY") == nullptr || OpenMainWindow(*app, 20, 20) == nullptr)
            GTEST_SKIP() << "no display for windows";
        RCPtr<LControlFactory> factory = app->GetControlFactory();
        Array<WideString> frameworkNames;
        RegisterFrameworkControlClasses(*factory, frameworkNames);
        JsonSkinStorageBackend storage;
        storage.SetRootPath(WideString(u"::"));
        RCPtr<LApplicationDescriptor> shipped;
        ASSERT_EQ(storage.LoadApplication(shipped, ApplicationDescriptorFileName), S_OK);
        factory->SetApplicationDescriptor(shipped);
        factory->SetCurrentSkin(0);
        // The cast gives null both when no dialog was created and when it is of another class, and
        // the assertion below catches either.
        dialog = RCPtr<Dialog>(dynamic_cast<Dialog*>(ControlEditorChildren::CreateEditorDialog(Dialog::kDescriptorName).Get()));
        ASSERT_TRUE(dialog) << "the editors' skin holds the dialog";
    }
    void TearDown() override { OSWindowRegistry::Get().DestroyAll(); }

    // Shows the dialog's window and writes its pixels to build/screenshots/<folder>/<name>.png.
    void Screenshot(const char* name, const char* folder)
    {
        IWindowOSServices* services = dialog->GetRootWindowRef()->GetOSServices();
        ASSERT_TRUE(services);
        services->Show(1);
        Platform::ReadShownPixels(services->GetNativeHandle(), 0, 0, 1, 1);
        // Only the width and height are used: the picture starts at 0, 0 of the window itself,
        // wherever it stands on the screen.
        const RectT<int32_t> rect = dialog->GetRootWindowRef()->GetWindowRect();
        app->ProcessQueuedEvents(true);
        OSWindowRegistry::Get().PaintInvalidWindows();
        WriteScreenshot(ReadWindowPicture(services->GetNativeHandle(), {0, 0, rect.width, rect.height}), name, folder);
    }

    // The raw pointer gives access to the derived class, while appHolder keeps the reference. Keep
    // this order: appHolder is initialised from app, and the dialog, declared last, is released
    // before the application.
    SkinDialogApp* app = new SkinDialogApp();
    RCPtr<LFrameworkApp> appHolder{app};
    RCPtr<Dialog> dialog;
};

} // namespace KX::Testing
