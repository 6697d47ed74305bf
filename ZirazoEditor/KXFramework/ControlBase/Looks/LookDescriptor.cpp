/*
 * Resolves what a look consists of: a client part, a non-client list and a text, each taken from
 * an override if there is one and else from the content object. Two shared marker objects let an
 * override say "none", which null cannot do because null means no override. The effective getters
 * translate those markers to null, while GetBaseParts ignores the overrides.
 */
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"

namespace KX {

// The reference is to the stored pointer itself, so callers can set or clear it. While it is set,
// Duplicate gives null.
RCPtr<LLookDescriptor>& SubstituteLook()
{
    static RCPtr<LLookDescriptor> substitute;
    return substitute;
}

LLookDescriptor::LLookDescriptor(const ConstRCPtr<LLookDescriptorBase>& content) : m_content(content) {}

LLookDescriptor::~LLookDescriptor() = default;

RCPtr<LLookDescriptor> LLookDescriptor::Duplicate(bool withoutOverrides) const
{
    if (SubstituteLook() || !m_content)
        return RCPtr<LLookDescriptor>();
    // The copy shares the content and the override objects; only the pointers are duplicated.
    RCPtr<LLookDescriptor> copy(new LLookDescriptor(m_content));
    if (!withoutOverrides)
        copy->SetOverrides(m_clientPartOverride, m_nonClientListOverride, m_textOverride);
    return copy;
}

HRESULT LLookDescriptor::SetOverrides(const ConstRCPtr<LDockedPart>& clientPart,
    const ConstRCPtr<LNonClientList>& nonClientList, const ConstRCPtr<LLookTextDescriptor>& text)
{
    // All three are replaced together, so passing null removes an earlier override.
    m_clientPartOverride = clientPart;
    m_nonClientListOverride = nonClientList;
    m_textOverride = text;
    return S_OK;
}

void LLookDescriptor::GetBaseParts(ConstRCPtr<LDockedPart>& clientPart, ConstRCPtr<LNonClientList>& nonClientList,
    ConstRCPtr<LLookTextDescriptor>& text) const
{
    clientPart = m_content ? m_content->GetClientPart() : ConstRCPtr<LDockedPart>();
    nonClientList = m_content ? m_content->GetNonClientList() : ConstRCPtr<LNonClientList>();
    text = m_content ? m_content->GetText() : ConstRCPtr<LLookTextDescriptor>();
}

ConstRCPtr<LDockedPart> LLookDescriptor::GetEffectiveClientPart() const
{
    // The client part has no marker for "none", so an override can replace it but not remove it.
    if (m_clientPartOverride)
        return m_clientPartOverride;
    return m_content ? m_content->GetClientPart() : ConstRCPtr<LDockedPart>();
}

ConstRCPtr<LNonClientList> LLookDescriptor::GetEffectiveNonClientList() const
{
    if (m_nonClientListOverride)
        return m_nonClientListOverride == EmptyNonClientList() ? ConstRCPtr<LNonClientList>() : m_nonClientListOverride;
    return m_content ? m_content->GetNonClientList() : ConstRCPtr<LNonClientList>();
}

ConstRCPtr<LLookTextDescriptor> LLookDescriptor::GetEffectiveText() const
{
    if (m_textOverride)
        return m_textOverride == NoLookTextDescriptor() ? ConstRCPtr<LLookTextDescriptor>() : m_textOverride;
    return m_content ? m_content->GetText() : ConstRCPtr<LLookTextDescriptor>();
}

WideString LLookDescriptor::ToString() const
{
    return m_content ? m_content->ToString() : WideString();
}

} // namespace KX
