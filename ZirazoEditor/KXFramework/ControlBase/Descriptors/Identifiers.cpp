/*
 * Keeps one table of skin identifiers and one of control identifiers, and hands out identifiers
 * through them. Each Intern builds a candidate object and returns what the table gives back for
 * it, so callers share identifiers instead of making their own. A control identifier first interns
 * the skin that owns it and extends that skin's text.
 */
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/Utilities/Storage/InternTable.h"
#include "KXFramework/Utilities/Storage/LiveRegistry.h"

namespace KX {

namespace {
const WideString kSeparator(u":");

InternTable<LSkinIdentifier>& SkinTable()
{
    static InternTable<LSkinIdentifier> table;
    return table;
}

InternTable<LControlIdentifier>& ControlTable()
{
    static InternTable<LControlIdentifier> table;
    return table;
}
} // namespace

const WideString& LSkinIdentifier::AppClassName()
{
    static const WideString name(u"-App-");
    return name;
}

// An empty class name stands for the application: skin "Blue" without a class gets the text
// "-App-:Blue", while m_className itself stays empty.
LSkinIdentifier::LSkinIdentifier(const WideString& className, const WideString& skinName)
    : m_className(className), m_skinName(skinName),
      m_text((className.IsEmpty() ? AppClassName() : className) + kSeparator + skinName)
{
}

RCPtr<LSkinIdentifier> LSkinIdentifier::Intern(const WideString& className, const WideString& skinName)
{
    return SkinTable().Intern(RCPtr<LSkinIdentifier>(new LSkinIdentifier(className, skinName)));
}

const InternTable<LSkinIdentifier>& LSkinIdentifier::GetTable()
{
    return SkinTable();
}

HRESULT LSkinIdentifier::ReleaseInternalReferences()
{
    SkinTable().Remove(this);
    return ReportInternalRelease(*this);
}

// ownerSkin is dereferenced here and must not be null. Owner text "Button:Blue" and control name
// "ok" give "Button:Blue:ok".
LControlIdentifier::LControlIdentifier(const RCPtr<LSkinIdentifier>& ownerSkin, const WideString& controlName)
    : m_controlName(controlName), m_ownerSkin(ownerSkin), m_text(ownerSkin->GetText() + kSeparator + controlName)
{
}

RCPtr<LControlIdentifier> LControlIdentifier::Intern(const WideString& ownerClassName,
    const WideString& ownerSkinName, const WideString& controlName)
{
    // Tested before the owner is interned, so a nameless control adds no skin identifier.
    if (controlName.IsEmpty())
        return RCPtr<LControlIdentifier>();
    const RCPtr<LSkinIdentifier> ownerSkin = LSkinIdentifier::Intern(ownerClassName, ownerSkinName);
    return ControlTable().Intern(RCPtr<LControlIdentifier>(new LControlIdentifier(ownerSkin, controlName)));
}

const InternTable<LControlIdentifier>& LControlIdentifier::GetTable()
{
    return ControlTable();
}

HRESULT LControlIdentifier::ReleaseInternalReferences()
{
    ControlTable().Remove(this);
    return ReportInternalRelease(*this);
}

} // namespace KX
