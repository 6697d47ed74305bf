// The focus frame: a control's own looks may show the focus faintly or not at all (a list row, a
// toggle's thin outline), so the control base draws one frame for every focus control, inside its
// edge where no sibling covers it, while the window walks its focus by Tab.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/ColorF.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// Amber: the skin's pages are dark and its accents blue and white, so it stands out on all.
constexpr uint32_t kFocusFrameColour = 0xFFFFB000u;
constexpr float kFocusFrameWidth = 2.0f;

} // namespace

bool LControl::ShowsFocusFrame() const
{
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    return root && root->ShowsFocusFrame();
}

HRESULT LControl::DrawFocusFrame(LRenderer& renderer)
{
    const int32_t width = int32_t(std::floor(m_size.x));
    const int32_t height = int32_t(std::floor(m_size.y));
    if (width < 4 || height < 4)
        return S_FALSE;
    renderer.FrameRect({1, 1, std::max(1, width - 2), std::max(1, height - 2)}, ColorF().SetARGB(kFocusFrameColour),
                       kFocusFrameWidth);
    return S_OK;
}

} // namespace KX
