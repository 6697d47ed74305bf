/*
 * Leaves setup to LPanel and answers a colorizer query with an empty reference; both notification
 * handlers return 1 without reading their arguments.
 */
#include "KXFramework/Controls/ColorizerEditPanel.h"

#include "KXFramework/Controls/CheckedListBox.h"

namespace KX {

LColorizerEditPanel::~LColorizerEditPanel() = default;
HRESULT LColorizerEditPanel::Initialize() { return LPanel::Initialize(); }
// Clears the caller's reference but leaves the float output unwritten, so a caller must initialise
// it before the call.
void LColorizerEditPanel::GetColorizer(ConstRCPtr<LColorizer>& colorizer, float&) const { colorizer = ConstRCPtr<LColorizer>(); }
void LColorizerEditPanel::SetColorizer(const ConstRCPtr<LColorizer>&, float) {}
void LColorizerEditPanel::AllowDisable(bool) {}
void LColorizerEditPanel::SetCollapsed(bool) {}
void LColorizerEditPanel::UpdateSections(bool) {}
void LColorizerEditPanel::SendValueChange() {}
int LColorizerEditPanel::OnEnableOrFillTypeChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    return 1;
}
int LColorizerEditPanel::OnValueChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { return 1; }

} // namespace KX
