#pragma once
// KX::LApplicationDescriptor: the loaded model of the whole user interface: the application's
// name, the languages its texts come in, its current language, an optional font and its
// application skins (the position in the list is the skin index).

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <map>
#include <set>

namespace KX {

class LStringTable;

class LApplicationDescriptor : public virtual LRefCountedObject {
public:
    // Locales [9], current language 9, no font.
    static RCPtr<LApplicationDescriptor> Create(const StringT<char16_t, char>& name,
        const RCPtrArray<LAppSkin>& appSkins);

    // The language if the descriptor has texts for it, else its primary language (low 8 bits),
    // else English; every skin's tables and descriptors follow. E_FAIL when it fell back to English.
    HRESULT SetLanguage(uint32_t language, uint32_t secondLanguage);

    // --- sweeps ---
    // The tables of every application skin except the skin editor's, filed by identifier; with
    // share, equal tables under one identifier become one object. The number of conflicts.
    int32_t CollectStringTables(
        std::map<RCPtr<LControlIdentifier>, RCPtr<LStringTable>, ControlIdentifierTextLess>& tables, bool share);
    // The slot holding the identifier's table; a fresh empty slot when none holds one.
    RCPtr<LStringTable>& FindStringTable(const LControlIdentifier* identifier);
    // Every string id of every skin (the skin editor's included), each once, in code-unit order.
    std::set<StringT<char16_t, char>> GetAllStringIds();
    bool IsEqual(const LApplicationDescriptor& other) const;
    // The last application skin whose name and suffixes all equal these, ignoring case; null for none.
    RCPtr<LAppSkin> FindAppSkinByName(const AppSkinName& fullName) const;

    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    void SetName(const StringT<char16_t, char>& name) { m_name = name; }
    const RCPtrArray<LAppSkin>& GetAppSkins() const noexcept { return m_appSkins; }
    RCPtrArray<LAppSkin>& GetAppSkins() noexcept { return m_appSkins; }
    const Array<uint32_t>& GetLocales() const noexcept { return m_locales; }
    void SetLocales(const Array<uint32_t>& locales) { m_locales = locales; }
    uint32_t GetCurrentLanguage() const noexcept { return m_currentLanguage; }
    const ConstRCPtr<LFontDescriptor>& GetFont() const noexcept { return m_font; }
    void SetFont(const ConstRCPtr<LFontDescriptor>& font) { m_font = font; }

protected:
    LApplicationDescriptor(const StringT<char16_t, char>& name, const RCPtrArray<LAppSkin>& appSkins);
    ~LApplicationDescriptor() override;

private:
    bool HasLocale(uint32_t language) const;

    StringT<char16_t, char> m_name;
    RCPtrArray<LAppSkin> m_appSkins;
    Array<uint32_t> m_locales;
    uint32_t m_currentLanguage{9};
    ConstRCPtr<LFontDescriptor> m_font;
};

// The application skin of the in-application skin editor, left out of the string-table sweeps.
const StringT<char16_t, char>& SkinEditorAppSkinName();

// A fresh empty slot for a lookup that found nothing: what a caller writes into it is dropped
// at the next miss and never found by a lookup.
template <class T>
RCPtr<T>& MissSlot()
{
    static RCPtr<T> slot;
    slot = nullptr;
    return slot;
}

} // namespace KX
