/*
 * Supplies a colour table and a swatch list shared by all callers, each a function-local static
 * built on first use. The panel's own setup is left to LPanel, and GetColor resets its output to a
 * default ColorF.
 */
#include "KXFramework/Controls/ColorizerColorSelectorPanel.h"

#include "KXFramework/Controls/CheckedListBox.h"

namespace KX {

const std::array<LColorizerColorSelectorPanel::NamedColor, LColorizerColorSelectorPanel::kNamedColorCount>&
LColorizerColorSelectorPanel::NamedColors()
{
    static const std::array<NamedColor, kNamedColorCount> colors{};
    return colors;
}

const RCPtr<LColorizerColorSelectorPanel::SwatchList>& LColorizerColorSelectorPanel::GetSharedColorList()
{
    // The static reference keeps the list alive until static destruction, whichever panels come
    // and go.
    static const RCPtr<SwatchList> list = SwatchList::Create();
    return list;
}

LColorizerColorSelectorPanel::~LColorizerColorSelectorPanel() = default;
HRESULT LColorizerColorSelectorPanel::Initialize() { return LPanel::Initialize(); }
void LColorizerColorSelectorPanel::GetColor(ColorF& color) const { color = ColorF{}; }
void LColorizerColorSelectorPanel::SetColor(const ColorF&) {}
int LColorizerColorSelectorPanel::OnControlChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    return 1;
}

} // namespace KX
