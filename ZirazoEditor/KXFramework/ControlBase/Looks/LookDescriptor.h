#pragma once
// KX::LLookDescriptor: one entry of a skin's look list. It binds a look slot of the skin to the
// look contents, with optional overrides of the contents' client part, non-client list and text
// placement for this entry.

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LLookDescriptor : public LTaggableObject {
public:
    explicit LLookDescriptor(const ConstRCPtr<LLookDescriptorBase>& content);

    // Null while a look definition is being read (SubstituteLook set) or without contents; else
    // a new entry of the same contents, with this entry's overrides unless withoutOverrides.
    RCPtr<LLookDescriptor> Duplicate(bool withoutOverrides) const;
    HRESULT SetOverrides(const ConstRCPtr<LDockedPart>& clientPart, const ConstRCPtr<LNonClientList>& nonClientList,
        const ConstRCPtr<LLookTextDescriptor>& text);

    const ConstRCPtr<LLookDescriptorBase>& GetContent() const noexcept { return m_content; }
    const ConstRCPtr<LDockedPart>& GetClientPartOverride() const noexcept { return m_clientPartOverride; }
    const ConstRCPtr<LNonClientList>& GetNonClientListOverride() const noexcept { return m_nonClientListOverride; }
    const ConstRCPtr<LLookTextDescriptor>& GetTextOverride() const noexcept { return m_textOverride; }
    // The contents' client part, non-client list and text, overrides left out; all three null
    // without contents.
    void GetBaseParts(ConstRCPtr<LDockedPart>& clientPart, ConstRCPtr<LNonClientList>& nonClientList,
        ConstRCPtr<LLookTextDescriptor>& text) const;

    // What a look draws: each override when set, else the contents' value. EmptyNonClientList
    // as the list override and NoLookTextDescriptor as the text override give none; all three
    // are null without contents and overrides.
    ConstRCPtr<LDockedPart> GetEffectiveClientPart() const;
    ConstRCPtr<LNonClientList> GetEffectiveNonClientList() const;
    ConstRCPtr<LLookTextDescriptor> GetEffectiveText() const;

    // The contents' text form.
    StringT<char16_t, char> ToString() const override;

protected:
    ~LLookDescriptor() override;

private:
    ConstRCPtr<LLookDescriptorBase> m_content;
    ConstRCPtr<LDockedPart> m_clientPartOverride;
    ConstRCPtr<LNonClientList> m_nonClientListOverride;
    ConstRCPtr<LLookTextDescriptor> m_textOverride;
};

using LookList = LRCPtrArray<LLookDescriptor>;

// The entry of the named look whose definition the XML reader is reading; null at all other
// times. While it is set, look entries do not duplicate.
RCPtr<LLookDescriptor>& SubstituteLook();

} // namespace KX
