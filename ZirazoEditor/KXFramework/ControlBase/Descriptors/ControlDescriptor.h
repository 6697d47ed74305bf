#pragma once
// KX::LControlDescriptor: how one control is placed and made: where it sits (its identifier:
// owner class, owner skin, control name), its class, the skin of that class it uses, and its
// layout, font, create parameters and texts. Duplicates share layout, tables, font and the
// skin's sub-control list.

#include "KXFramework/ControlBase/Descriptors/ControlCreateFunction.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>

namespace KX {

class LAppSkin;
class LFont;
class LRootWindow;

// Every live control descriptor, oldest first.
const LiveRegistry<LControlDescriptor>& GlobalControlDescriptors();

// String tables by the control identifier they are filed under, in text order.
using StringTableMap = std::map<RCPtr<LControlIdentifier>, RCPtr<LStringTable>, ControlIdentifierTextLess>;
// Descriptors a sweep leaves alone (by identity).
using DescriptorList = RCPtrArray<LControlDescriptor>;

class LControlDescriptor : public virtual LRefCountedObject {
public:
    // The identifier is interned when the owner skin name is not empty (null for an empty
    // control name).
    LControlDescriptor(const StringT<char16_t, char>& className, const StringT<char16_t, char>& controlName,
        const StringT<char16_t, char>& ownerClassName, const StringT<char16_t, char>& ownerSkinName);
    // A control placed directly in an application skin (which must not be null).
    LControlDescriptor(const StringT<char16_t, char>& className, const StringT<char16_t, char>& controlName,
        const LAppSkin& appSkin);

    // --- structure ---
    // A copy in the same owner under the name (empty: the own name), with a duplicate skin.
    RCPtr<LControlDescriptor> Duplicate(const StringT<char16_t, char>& controlName) const;
    // Files a duplicate of the descriptor as a sub-control of this one's skin.
    HRESULT AddSubControl(const ConstRCPtr<LControlDescriptor>& descriptor);
    // Inserts the descriptor itself at its ordered place (without layout: at the end).
    HRESULT InsertSubControl(const RCPtr<LControlDescriptor>& descriptor);
    HRESULT RemoveSubControl(uint32_t index, RCPtr<LControlDescriptor>& removed);
    // E_FAIL when no sub-control has the name.
    HRESULT SetSubControlOrder(const StringT<char16_t, char>& controlName, int32_t layoutOrder, int32_t tabStop,
        int32_t zOrder);
    HRESULT SetSkinDescriptor(const RCPtr<LSkinDescriptor>& skin);
    // E_INVALIDARG for null; the skin follows.
    HRESULT SetControlIdentifier(const RCPtr<LControlIdentifier>& identifier);
    void SetAppSkin(const LAppSkin* appSkin);
    HRESULT SetLanguages(int32_t currentLanguage, int32_t secondLanguage);
    // E_INVALIDARG for null; S_FALSE (keeping the present one) for an equal layout.
    HRESULT SetLayout(const RCPtr<LLayoutDescriptor>& layout);

    // --- lookups ---
    RCPtr<LAppSkin> FindAppSkin() const;
    RCPtr<LControlDescriptor> FindOwnerDescriptor() const;
    RCPtr<LControlDescriptor> FindDescriptorOfSkin(const StringT<char16_t, char>& className,
        const StringT<char16_t, char>& skinName) const;
    RCPtr<LControlDescriptor> FindStoredDescriptor() const;
    RCPtr<LControlDescriptor> FindByIdentifier(const LControlIdentifier* identifier) const;

    // The shared font this descriptor resolves to on that root window (may be null).
    ConstRCPtr<LFont> CreateFont(const RCPtr<LRootWindow>& rootWindow) const;
    bool IsEqual(const LControlDescriptor& other) const;

    // --- sweeps over the whole population ---
    void CollectStringTables(StringTableMap& tables, int32_t& conflicts, bool share);
    static uint32_t GetAllClassNames(StringArrayT<char16_t, char>& names);
    static uint32_t RenameClass(const StringT<char16_t, char>& oldName, const StringT<char16_t, char>& newName,
        const DescriptorList& excluded);
    static uint32_t RenameSkin(const LSkinIdentifier* oldSkin, const StringT<char16_t, char>& newName,
        const DescriptorList& excluded);
    static uint32_t PropagateDescriptor(const LControlIdentifier* identifier, const LControlDescriptor& source,
        const DescriptorList& excluded);
    static uint32_t PropagateSkin(const LSkinIdentifier* skinIdentifier, const LSkinDescriptor& source,
        const DescriptorList& excluded);

    // --- fields ---
    const RCPtr<LControlIdentifier>& GetIdentifier() const noexcept { return m_identifier; }
    // The identifier's control name; empty without identifier.
    StringT<char16_t, char> GetControlName() const;
    StringT<char16_t, char> GetOwnerClassName() const;
    StringT<char16_t, char> GetOwnerSkinName() const;
    const StringT<char16_t, char>& GetClassName() const noexcept { return m_className; }
    // E_INVALIDARG for an empty name, S_FALSE for the current one; the skin is re-filed under
    // the new class with its skin name.
    HRESULT SetClassName(const StringT<char16_t, char>& className);
    // E_INVALIDARG for an empty name, S_FALSE for the current one, E_FAIL without an identifier;
    // the new identifier keeps the owner skin, and the skin descriptor takes it too.
    HRESULT SetControlName(const StringT<char16_t, char>& controlName);
    const RCPtr<LSkinDescriptor>& GetSkinDescriptor() const noexcept { return m_skinDescriptor; }
    const RCPtr<LLayoutDescriptor>& GetLayout() const noexcept { return m_layout; }
    const ConstRCPtr<LCreateParamTable>& GetCreateParams() const noexcept { return m_createParams; }
    void SetCreateParams(const ConstRCPtr<LCreateParamTable>& params) { m_createParams = params; }
    const RCPtr<LStringTable>& GetStringTable() const noexcept { return m_stringTable; }
    void SetStringTable(const RCPtr<LStringTable>& table) { m_stringTable = table; }
    // The slot itself, for callers that replace the table in place.
    RCPtr<LStringTable>& StringTableSlot() noexcept { return m_stringTable; }
    ControlCreateFunction GetCreateFunction() const noexcept { return m_createFunction; }
    // The factory caches the class's create function in every descriptor it creates from.
    void CacheCreateFunction(ControlCreateFunction function) const { m_createFunction = function; }
    const RCPtr<LFontDescriptor>& GetFont() const noexcept { return m_font; }
    void SetFont(const RCPtr<LFontDescriptor>& font) { m_font = font; }
    // The font becomes a private copy of the given one (a new default font for none) and the
    // inheritance flag the given one. 0.
    HRESULT SetFont(const RCPtr<LFontDescriptor>& font, bool inheritsFont);
    bool InheritsFromParent() const noexcept { return m_inheritsFromParent; }
    void SetInheritsFromParent(bool inherits) { m_inheritsFromParent = inherits; }

    HRESULT ReleaseInternalReferences() override;

protected:
    ~LControlDescriptor() override;

private:
    void Register();
    bool HasSubControls() const;

    RCPtr<LControlIdentifier> m_identifier;
    StringT<char16_t, char> m_className;
    RCPtr<LSkinDescriptor> m_skinDescriptor;
    RCPtr<LLayoutDescriptor> m_layout;
    ConstRCPtr<LCreateParamTable> m_createParams;
    RCPtr<LStringTable> m_stringTable;
    mutable ControlCreateFunction m_createFunction{nullptr};
    RCPtr<LFontDescriptor> m_font;
    bool m_inheritsFromParent{true};
};

// Sub-control order: layout order, then control name by code unit; descriptors without layout
// go after all others.
bool SubControlOrderLess(const RCPtr<LControlDescriptor>& left, const RCPtr<LControlDescriptor>& right);

// Resolves [application skin full name, control name, sub-control names...] to descriptors.
// E_INVALIDARG for fewer than two parts, E_FAIL for a name that is not found (the result keeps
// what was found before it).
HRESULT ResolveDescriptorPath(const StringArrayT<char16_t, char>& path, DescriptorList& result);

} // namespace KX
