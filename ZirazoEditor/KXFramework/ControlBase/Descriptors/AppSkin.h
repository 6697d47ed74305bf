#pragma once
// KX::LAppSkin: one complete look of the application: a name with optional suffixes, a default
// font, a string table and the top-level control descriptors (windows, dialogs, menus).

#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>

namespace KX {

class LControlDescriptor;
class LControlIdentifier;
class LFontDescriptor;
class LStringTable;
struct ControlIdentifierTextLess;

class AppSkinName {
public:
    AppSkinName() = default;
    AppSkinName(const StringT<char16_t, char>& name, const Array<StringT<char16_t, char>>& suffixes = {});
    virtual ~AppSkinName() = default;
    AppSkinName(const AppSkinName&) = default;
    AppSkinName& operator=(const AppSkinName&) = default;

    // The name alone without suffixes, else name--suffix1_suffix2...
    StringT<char16_t, char> GetFullName() const;

    StringT<char16_t, char> name;
    Array<StringT<char16_t, char>> suffixes;
};

class LAppSkin : public LTaggableObject {
public:
    // Tells every control of the new skin that it belongs to it.
    static RCPtr<LAppSkin> Create(const AppSkinName& name, const ConstRCPtr<LFontDescriptor>& font,
        const RCPtr<LStringTable>& stringTable, const RCPtrArray<LControlDescriptor>& controls);

    // The identifier "-App-:<full name>:-Root-" the skin's own string table is filed under.
    RCPtr<LControlIdentifier> GetRootIdentifier() const;
    // The last top-level descriptor of that name, or -1.
    int32_t FindSubControlIndex(const StringT<char16_t, char>& controlName) const;
    void CollectStringTables(
        std::map<RCPtr<LControlIdentifier>, RCPtr<LStringTable>, ControlIdentifierTextLess>& tables,
        int32_t& conflicts, bool share);

    const AppSkinName& GetName() const noexcept { return m_name; }
    StringT<char16_t, char> GetFullName() const { return m_name.GetFullName(); }
    const ConstRCPtr<LFontDescriptor>& GetFont() const noexcept { return m_font; }
    void SetFont(const ConstRCPtr<LFontDescriptor>& font) { m_font = font; }
    const RCPtr<LStringTable>& GetStringTable() const noexcept { return m_stringTable; }
    RCPtr<LStringTable>& StringTableSlot() noexcept { return m_stringTable; }
    const RCPtrArray<LControlDescriptor>& GetControls() const noexcept { return m_controls; }
    RCPtrArray<LControlDescriptor>& GetControls() noexcept { return m_controls; }

    // The name without suffixes.
    StringT<char16_t, char> ToString() const override { return m_name.name; }

    // This skin becomes a copy of the other: its name, a font of its own with the other's values
    // (none when the other has none), the other's string table itself, and a copy of each child
    // keyed to this skin.
    LAppSkin& operator=(const LAppSkin& other);
    // Takes the name and suffixes and re-keys every child (and its skin) to the new full name.
    void SetSkinName(const AppSkinName& name);

protected:
    LAppSkin(const AppSkinName& name, const ConstRCPtr<LFontDescriptor>& font, const RCPtr<LStringTable>& stringTable,
        const RCPtrArray<LControlDescriptor>& controls);
    ~LAppSkin() override;

private:
    AppSkinName m_name;
    ConstRCPtr<LFontDescriptor> m_font;
    RCPtr<LStringTable> m_stringTable;
    RCPtrArray<LControlDescriptor> m_controls;
};

} // namespace KX
