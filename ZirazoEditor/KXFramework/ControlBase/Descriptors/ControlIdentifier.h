#pragma once
// KX::LControlIdentifier: the interned name of one control inside a skin, its owner skin's
// identifier plus the control's name.

#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"

namespace KX {

class LControlIdentifier : public virtual LRefCountedObject {
public:
    // Null for an empty control name (and then nothing is interned); otherwise the interned
    // identifier of that text form, its owner skin interned first.
    static RCPtr<LControlIdentifier> Intern(const StringT<char16_t, char>& ownerClassName,
        const StringT<char16_t, char>& ownerSkinName, const StringT<char16_t, char>& controlName);
    static const InternTable<LControlIdentifier>& GetTable();

    const StringT<char16_t, char>& GetControlName() const noexcept { return m_controlName; }
    const RCPtr<LSkinIdentifier>& GetOwnerSkin() const noexcept { return m_ownerSkin; }
    const StringT<char16_t, char>& GetOwnerClassName() const noexcept { return m_ownerSkin->GetClassName(); }
    const StringT<char16_t, char>& GetOwnerSkinName() const noexcept { return m_ownerSkin->GetSkinName(); }
    // The owner's text form, ":" and the control name.
    const StringT<char16_t, char>& GetText() const noexcept { return m_text; }
    StringT<char16_t, char> ToString() const override { return m_text; }

    HRESULT ReleaseInternalReferences() override;

protected:
    ~LControlIdentifier() override = default;

private:
    LControlIdentifier(const RCPtr<LSkinIdentifier>& ownerSkin, const StringT<char16_t, char>& controlName);

    StringT<char16_t, char> m_controlName;
    RCPtr<LSkinIdentifier> m_ownerSkin;
    StringT<char16_t, char> m_text;
};

// Orders identifiers by their text forms (string-table maps).
struct ControlIdentifierTextLess {
    bool operator()(const ConstRCPtr<LControlIdentifier>& left, const ConstRCPtr<LControlIdentifier>& right) const
    {
        return left->GetText() < right->GetText();
    }
};

} // namespace KX
