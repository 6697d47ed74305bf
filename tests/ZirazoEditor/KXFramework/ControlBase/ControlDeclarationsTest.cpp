// The framework classes that descriptors lean on: a control made through its create function,
// the root window's scale factor, the application's registration and the shared fonts.

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

class DeclaredControl : public LControl {
public:
    DeclaredControl(LControl* parent, const WideString& name) : LControl(parent, name) {}
};

// Writes the inherited DPI and scale members directly, so a scale factor can be tested without a
// real display.
class DpiRootWindow : public LRootWindow {
public:
    DpiRootWindow(int32_t dpi, double windowScale)
    {
        m_dpiX = dpi;
        m_dpiY = dpi;
        m_windowScale = windowScale;
    }
};

// Sets the application's own scale, the third factor in the product.
class ScaledApp : public LFrameworkApp {
public:
    explicit ScaledApp(double uiScale) { m_uiScale = uiScale; }
};

TEST(ControlDeclarations, CreateFunctionWritesItsSlotAndAttachesOnlyTopLevelControls)
{
    ControlCreateFunction create = &LControl::Create<DeclaredControl>;
    RCPtr<LControl> result, parent;
    RCPtr<LRootWindow> root(new DpiRootWindow(96, 1.0));
    ConstRCPtr<LControlDescriptor> descriptor;
    // The function returns a reference to the slot it was given, so the addresses must be equal,
    // not just the pointers stored.
    EXPECT_EQ(&create(result, parent, descriptor, root), &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetRootWindow(), root);

    RCPtr<LControl> child, noRoot;
    RCPtr<LRootWindow> emptyRoot;
    // Created with a parent and no window: the child joins the parent's list, and attaching it to
    // the window itself then fails.
    create(child, result, descriptor, emptyRoot);
    EXPECT_EQ(result->GetChildCount(), 1u);
    EXPECT_EQ(LControl::SetRootWindow(child, root), E_FAIL);
    // Attaching a top-level control again to the window it already holds succeeds.
    EXPECT_EQ(LControl::SetRootWindow(result, root), S_OK);
    EXPECT_EQ(result->GetChildControl(WideString(u"absent")), noRoot);
}

TEST(ControlDeclarations, ScaleFactorMultipliesApplicationWindowAndDpi)
{
    RCPtr<LRootWindow> root(new DpiRootWindow(144, 2.0));
    // With no application the factor is window scale times DPI over 96: 2.0 * 144 / 96 = 3.0.
    EXPECT_DOUBLE_EQ(root->GetScaleFactor(), 3.0);
    RCPtr<LFrameworkApp> app(new ScaledApp(1.5));
    EXPECT_EQ(LFrameworkApp::GetFrameworkApp(), app.Get());
    // The live application's 1.5 joins the product: 3.0 * 1.5 = 4.5. The factor is worked out on
    // each call, so the existing window picks it up.
    EXPECT_DOUBLE_EQ(root->GetScaleFactor(), 4.5);
    // Dropping the last reference must also clear the global application pointer, or later tests
    // would read a dead object.
    app = nullptr;
    EXPECT_EQ(LFrameworkApp::GetFrameworkApp(), nullptr);
}

TEST(ControlDeclarations, FontsAreSharedByFaceSizeAndStyle)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(WideString(u"DejaVu Sans"), 12.0f, LFont::kBold);
    // Compares pointers, not values: an equal request gives the same font object, while a
    // different style gives another one.
    EXPECT_EQ(LFont::GetFont(WideString(u"DejaVu Sans"), 12.0f, LFont::kBold), font);
    EXPECT_NE(LFont::GetFont(WideString(u"DejaVu Sans"), 12.0f, 0), font);
    EXPECT_EQ(LFont::GetFont(WideString(u"dejavu sans"), 12.0f, LFont::kBold), font); // face names ignore case
    EXPECT_FLOAT_EQ(font->GetSize(), 12.0f);
}

} // namespace
} // namespace KX
