// Fonts and label texts measure with the application's renderer, the renderer of its first root
// window, unless another source is set; so a label is centred in its box by its measured line.

#include "../ControlBase/DescriptorTestSupport.h"

#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "tests/support/FakeWindowOSServices.h"
#include "tests/support/ScopedApplicationRenderer.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class ApplicationMeasuring : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (window) {
            app->RemoveRootWindow(window);
            window->ReleaseInternalReferences();
        }
    }
    void OpenWindow()
    {
        window = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(renderer.Get()), &services));
        app->AddRootWindow(window);
    }

    RCPtr<TestApp> app{new TestApp()};
    RCPtr<KXTest::RecordingRenderer> renderer = KXTest::RecordingRenderer::Make();
    KX::ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window;
};

TEST_F(ApplicationMeasuring, TheFirstRootWindowsRendererUnlessAnotherSourceIsSet)
{
    EXPECT_FALSE(app->GetRenderer()) << "no root window yet";
    EXPECT_FALSE(GetApplicationRenderer());
    OpenWindow();
    EXPECT_EQ(app->GetRenderer().Get(), static_cast<LRenderer*>(renderer.Get()));
    EXPECT_EQ(GetApplicationRenderer().Get(), static_cast<LRenderer*>(renderer.Get()));
    {
        KXTest::ScopedApplicationRenderer own;
        EXPECT_EQ(GetApplicationRenderer().Get(), static_cast<LRenderer*>(own.renderer.Get())) << "a source set wins";
    }
    EXPECT_EQ(GetApplicationRenderer().Get(), static_cast<LRenderer*>(renderer.Get())) << "and the application's is back";

    // A font no test measured before takes its metrics from the window's renderer.
    renderer->lineHeight = 17;
    const ConstRCPtr<LFont> font = LFont::GetFont(WideString(u"Velmora Measuring Probe"), 11.0f, 0);
    EXPECT_EQ(font->GetLineHeight(), 17);
}

TEST_F(ApplicationMeasuring, ALabelIsCentredInItsBoxByItsMeasuredLine)
{
    OpenWindow();
    const ConstRCPtr<LFont> font = LFont::GetFont(WideString(u"Velmora Centring Probe"), 12.0f, 0);
    const RCPtr<LFontText> text = LFontText::Create(WideString(u"Yes"), font, 0xFFFFFFFFu);
    text->SetYAlignment(0.5f);
    text->SetBoxSize(80, 26);
    ASSERT_EQ(text->GetLineCount(), 1);
    EXPECT_EQ(text->GetLine(0).height, 16.0f);
    EXPECT_EQ(text->GetLine(0).y, 5.0f) << "(26 - 16) / 2: the line's middle on the box's middle";
}

} // namespace
} // namespace KX::Testing
