/*
 * Finds application skins by name, makes look descriptors and renames the class or control of a
 * descriptor. Both renames work by interning a new identifier and handing it to the skin
 * descriptor, so that the skin stays filed under the same names as its descriptor.
 */
#include "KXFramework/ControlBase/Descriptors/DescriptorEdits.h"

#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"

namespace KX {

namespace {
bool SameNameIgnoringCase(const AppSkinName& left, const AppSkinName& right)
{
    // Equal counts are settled first, so the loop can index both lists. Suffixes are compared by
    // position: (a, b) does not match (b, a).
    if (left.suffixes.GetCount() != right.suffixes.GetCount() || left.name.Compare(right.name, false) != 0)
        return false;
    for (uint32_t index = 0; index < left.suffixes.GetCount(); ++index)
        if (left.suffixes.GetAt(index)->Compare(*right.suffixes.GetAt(index), false) != 0)
            return false;
    return true;
}
} // namespace

RCPtr<LLookDescriptor> MakeLookDescriptor(const RCPtr<LLookDescriptorBase>& namedLook)
{
    // The result is null without a named look, and also whenever a substitute look is present.
    if (!namedLook || SubstituteLook())
        return RCPtr<LLookDescriptor>();
    return RCPtr<LLookDescriptor>(new LLookDescriptor(namedLook));
}

RCPtr<LAppSkin> LApplicationDescriptor::FindAppSkinByName(const AppSkinName& fullName) const
{
    // Walks from the last skin to the first, so the later of two matching names wins. With three
    // skins it visits 2, 1, 0; with none the unsigned index never enters the body.
    for (uint32_t index = m_appSkins.GetCount(); index-- > 0;)
        if (const RCPtr<LAppSkin>& skin = *m_appSkins.GetAt(index); skin && SameNameIgnoringCase(skin->GetName(), fullName))
            return skin;
    return RCPtr<LAppSkin>();
}

HRESULT LControlDescriptor::SetClassName(const WideString& className)
{
    if (className.IsEmpty())
        return E_INVALIDARG;
    if (className == m_className)
        return S_FALSE;
    // Stored before the skin is looked at, so the rename also holds for a descriptor without a
    // skin.
    m_className = className;
    if (m_skinDescriptor && m_skinDescriptor->GetSkinIdentifier()) {
        const RCPtr<LSkinIdentifier> identifier =
            LSkinIdentifier::Intern(className, m_skinDescriptor->GetSkinIdentifier()->GetSkinName());
        if (identifier) {
            m_className = identifier->GetClassName();
            m_skinDescriptor->SetSkinIdentifier(identifier);
        }
    }
    return S_OK;
}

HRESULT LControlDescriptor::SetControlName(const WideString& controlName)
{
    if (controlName.IsEmpty())
        return E_INVALIDARG;
    // Without an identifier the current name is empty, so a nonempty new name passes this test and
    // ends in E_FAIL below.
    if (controlName == GetControlName())
        return S_FALSE;
    if (!m_identifier)
        return E_FAIL;
    const RCPtr<LControlIdentifier> identifier = LControlIdentifier::Intern(
        m_identifier->GetOwnerClassName(), m_identifier->GetOwnerSkinName(), controlName);
    if (identifier)
        SetControlIdentifier(identifier);
    return S_OK;
}

} // namespace KX
