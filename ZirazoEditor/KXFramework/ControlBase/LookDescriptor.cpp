/*
 * Implements a look-list entry as a shared content object plus three optional overrides. Copies
 * share the content and the override objects by reference, and the entry's text is that of its
 * content.
 */
#include "KXFramework/ControlBase/LookDescriptor.h"

#include "KXFramework/ControlBase/DockedPart.h"
#include "KXFramework/ControlBase/LookDescriptorBase.h"
#include "KXFramework/ControlBase/LookTextDescriptor.h"
#include "KXFramework/ControlBase/NonClientList.h"

namespace KX {

// Returned by reference so that callers can set it; it starts null.
RCPtr<LLookDescriptor>& SubstituteLook()
{
    static RCPtr<LLookDescriptor> substitute;
    return substitute;
}

LLookDescriptor::LLookDescriptor(const RCPtr<LLookDescriptorBase>& content) : m_content(content) {}

LLookDescriptor::~LLookDescriptor() = default;

RCPtr<LLookDescriptor> LLookDescriptor::Duplicate(bool withoutOverrides) const
{
    // While a substitute look is set, no entry can be duplicated; callers must expect null then,
    // as for an entry without content.
    if (SubstituteLook() || !m_content)
        return RCPtr<LLookDescriptor>();
    RCPtr<LLookDescriptor> copy(new LLookDescriptor(m_content));
    if (!withoutOverrides)
        copy->SetOverrides(m_clientPartOverride, m_nonClientListOverride, m_textOverride);
    return copy;
}

HRESULT LLookDescriptor::SetOverrides(const RCPtr<LDockedPart>& clientPart,
    const RCPtr<LNonClientList>& nonClientList, const RCPtr<LLookTextDescriptor>& text)
{
    // All three are replaced together, so a null argument clears that override.
    m_clientPartOverride = clientPart;
    m_nonClientListOverride = nonClientList;
    m_textOverride = text;
    return S_OK;
}

WideString LLookDescriptor::ToString() const
{
    return m_content ? m_content->ToString() : WideString();
}

} // namespace KX
