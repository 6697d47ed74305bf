/*
 * Passes the control's start-up, condition changes and drag end to DragToken.
 */
#include "KXFramework/Controls/FileDropper.h"

#include "KXFramework/Controls/Dropper.h"

namespace KX {

void LFileDropper::PostInitialize()
{
    DragToken::Prepare(*this);
}

void LFileDropper::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    DragToken::StartOnPress(*this, conditions);
}

HRESULT LFileDropper::EndDrag()
{
    // Holds a reference so the control outlives both calls, whatever ending the drag releases.
    const RCPtr<LControl> keepAlive(this);
    const HRESULT result = LControl::EndDrag();
    DragToken::Leave(*this);
    return result;
}

} // namespace KX
