/*
 * Runs a drag token's life: it is made visible and unfocusable after initialisation, starts its
 * drag on a press and leaves its parent when the drag ends. LDropper forwards to the DragToken
 * functions, which accept any LControl.
 */
#include "KXFramework/Controls/Dropper.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"

namespace KX {

namespace DragToken {

void Prepare(LControl& token)
{
    token.SetNotFocusable(true);
    token.SetVisible(true);
}

void StartOnPress(LControl& token, const RCPtr<LConditionsParam>& conditions)
{
    using ControlConditions::kLeftPressed;
    if (!conditions)
        return;
    const bool pressedBefore = (uint32_t(conditions->m_previousConditions) & kLeftPressed) != 0;
    const bool pressedNow = (uint32_t(conditions->m_currentConditions) & kLeftPressed) != 0;
    // Further condition changes while the button is held must not begin a second drag.
    if (pressedBefore || !pressedNow)
        return;
    token.BeginDrag(LControl::kDragAndDrop, 1 | 2);
    token.SetDragThreshold(0);
}

void Leave(LControl& token)
{
    if (LControl* parent = token.GetParent())
        parent->RemoveChildControl(RCPtr<LControl>(&token));
}

} // namespace DragToken

void LDropper::PostInitialize()
{
    DragToken::Prepare(*this);
}

void LDropper::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    DragToken::StartOnPress(*this, conditions);
}

HRESULT LDropper::EndDrag()
{
    // Leaving the parent may drop the last other reference.
    const RCPtr<LControl> keepAlive(this);
    const HRESULT result = LControl::EndDrag();
    DragToken::Leave(*this);
    return result;
}

} // namespace KX
