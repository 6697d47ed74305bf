/*
 * Gives the part edit panel its neutral behaviour: creation, notification and release go to the
 * base classes, while the part, size and name operations keep no state and change nothing. Callers
 * get empty answers from the queries, so they must be ready for a null descriptor, an empty path
 * and a refused image size.
 */
#include "KXFramework/Controls/PartEditPanel.h"

#include "KXFramework/Controls/CheckedListBox.h"

namespace KX {

LPartEditPanel::~LPartEditPanel() = default;
void LPartEditPanel::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification)
{
    LViewWithHandler::ReceiveNotification(distributor, notification);
}
HRESULT LPartEditPanel::Initialize() { return LPanel::Initialize(); }
HRESULT LPartEditPanel::ReleaseInternalReferences() { return LPanel::ReleaseInternalReferences(); }
// The caller's reference is overwritten with null, so whatever it held before the call is let go.
void LPartEditPanel::GetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>& part) { part = ConstRCPtr<LVisualPartDescriptor>(); }
void LPartEditPanel::SetPartDescriptor(const ConstRCPtr<LVisualPartDescriptor>&) {}
void LPartEditPanel::SetCollapsed(bool) {}
void LPartEditPanel::ShowSections(bool) {}
void LPartEditPanel::UpdateSizeLimits() {}
// Both sizes are written even though the answer is false, so a caller that ignores the result
// reads 0 by 0.
bool LPartEditPanel::GetImageSize(const WideString&, int32_t& width, int32_t& height)
{
    width = height = 0;
    return false;
}
void LPartEditPanel::ClearImageSizeCache() {}
WideString LPartEditPanel::ResolvedImagePath() const { return {}; }
void LPartEditPanel::RefillNameBox() {}
void LPartEditPanel::SendValueChange() {}
int LPartEditPanel::OnPartControlChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { return 1; }
int LPartEditPanel::OnExpandCollapse(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { return 1; }
int LPartEditPanel::OnRenameComponent(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { return 0; }

} // namespace KX
