/*
 * Does the class-independent work of creating a control and finding its children. SetUpCreated
 * stores the root window, copies the string table and applies the descriptor before it adds the
 * control to its parent's list, so a lookup by name finds it only after those steps.
 */
#include "KXFramework/ControlBase/Control.h"

#include "KXFramework/ControlBase/ControlDescriptor.h"
#include "KXFramework/ControlBase/RootWindow.h"
#include "KXFramework/ControlBase/StringTable.h"

namespace KX {

LControl::LControl(LControl* parent, const WideString& name) : m_name(name), m_parent(parent) {}

LControl::~LControl() = default;

HRESULT LControl::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    m_descriptor = descriptor;
    return S_OK;
}

void LControl::InitStringTable(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (!descriptor || !descriptor->GetStringTable())
        return;
    m_stringTable = LStringTable::CreateForControl(descriptor->GetStringTable());
}

HRESULT LControl::SetRootWindow(const RCPtr<LControl>& control, const RCPtr<LRootWindow>& rootWindow)
{
    if (!control || control->m_parent)
        return E_FAIL;
    control->m_rootWindow = rootWindow;
    return S_OK;
}

const RCPtr<LControl>& LControl::GetChildControl(const WideString& name) const
{
    // The function returns a reference, so the result for a missing child has to outlive the call.
    static const RCPtr<LControl> noControl;
    // The index is compared before it is decremented: three children give 2, 1, 0, and an empty
    // list never enters the body.
    for (uint32_t index = m_children.GetCount(); index-- > 0;)
        if ((*m_children.GetAt(index))->GetName() == name)
            return (*m_children.GetAt(index));
    return noControl;
}

WideString LControl::ControlNameOf(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    return descriptor ? descriptor->GetControlName() : WideString();
}

void LControl::SetUpCreated(const RCPtr<LControl>& control, const ConstRCPtr<LControlDescriptor>& descriptor,
    const RCPtr<LRootWindow>& rootWindow)
{
    control->m_rootWindow = rootWindow;
    control->InitStringTable(descriptor);
    control->ApplyDescriptor(descriptor);
    if (control->m_parent)
        control->m_parent->AddChild(control);
}

void LControl::AddChild(const RCPtr<LControl>& child)
{
    m_children.Add(child);
}

} // namespace KX
