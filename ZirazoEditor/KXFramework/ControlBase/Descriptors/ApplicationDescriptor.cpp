/*
 * Holds the user interface's skins and languages, and runs the operations that span all skins:
 * switching language, gathering or finding string tables, and comparing two descriptors. Each
 * sweep walks the skin list in order and leaves the work inside a skin to the skin and its
 * controls. Gathering and finding tables pass over the skin editor's skin, while switching
 * language and listing string ids include it. Language choice depends on the locale list, which
 * starts with English alone, so other locales must be set before they can be selected.
 */
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

namespace KX {

namespace {
// The bare primary language without a region. SetLanguage falls back to it even if SetLocales has
// since removed it from the list.
constexpr uint32_t kEnglish = 9;

// Two skins without a table are equal in that respect; one table against none is a difference.
bool HasEqualEntries(const RCPtr<LStringTable>& table, const RCPtr<LStringTable>& other)
{
    if (!table || !other)
        return !table && !other;
    return table->Compare(other) == 0;
}

bool SameSkinNames(const AppSkinName& left, const AppSkinName& right)
{
    // Equal counts are established first, so the loop can index both lists with one counter. Order
    // matters: suffixes A, B do not match B, A.
    if (left.suffixes.GetCount() != right.suffixes.GetCount() || left.name.Compare(right.name, false) != 0)
        return false;
    for (uint32_t index = 0; index < left.suffixes.GetCount(); ++index)
        if (left.suffixes.GetAt(index)->Compare(*right.suffixes.GetAt(index), false) != 0)
            return false;
    return true;
}

bool SameAppSkin(const LAppSkin& left, const LAppSkin& right)
{
    if (!SameSkinNames(left.GetName(), right.GetName()))
        return false;
    // Presence is compared before content, so IsEqual runs only when both skins have a font.
    if (static_cast<bool>(left.GetFont()) != static_cast<bool>(right.GetFont()))
        return false;
    if (left.GetFont() && !left.GetFont()->IsEqual(right.GetFont().Get()))
        return false;
    if (!HasEqualEntries(left.GetStringTable(), right.GetStringTable()))
        return false;
    const RCPtrArray<LControlDescriptor>& controls = left.GetControls();
    const RCPtrArray<LControlDescriptor>& otherControls = right.GetControls();
    if (controls.GetCount() != otherControls.GetCount())
        return false;
    // Controls are paired by position, so the same controls in another order make the skins
    // different.
    for (uint32_t index = 0; index < controls.GetCount(); ++index)
        if (!(*controls.GetAt(index))->IsEqual(**otherControls.GetAt(index)))
            return false;
    return true;
}
} // namespace

const WideString& SkinEditorAppSkinName()
{
    // The skin editor's application skin carries the name its settings are kept under.
    return SkinningSettingsPrefix;
}

LApplicationDescriptor::LApplicationDescriptor(const WideString& name, const RCPtrArray<LAppSkin>& appSkins)
    : m_name(name), m_appSkins(appSkins)
{
    m_locales.Add(kEnglish);
}

LApplicationDescriptor::~LApplicationDescriptor() = default;

RCPtr<LApplicationDescriptor> LApplicationDescriptor::Create(const WideString& name,
    const RCPtrArray<LAppSkin>& appSkins)
{
    return RCPtr<LApplicationDescriptor>(new LApplicationDescriptor(name, appSkins));
}

bool LApplicationDescriptor::HasLocale(uint32_t language) const
{
    for (uint32_t index = 0; index < m_locales.GetCount(); ++index)
        if (*m_locales.GetAt(index) == language)
            return true;
    return false;
}

HRESULT LApplicationDescriptor::SetLanguage(uint32_t language, uint32_t secondLanguage)
{
    // With locales [9], a request for 0x0409 is not listed, is cut to 0x09 and succeeds. A request
    // for 0x0407 becomes 7, which is not listed either, so English is used and E_FAIL returned.
    const uint32_t use = HasLocale(language) ? language : (language & 0xFFu);
    // The second language is shortened the same way but has no English fallback: 0x0407 is passed
    // on as 7 even when 7 is not listed.
    const uint32_t secondUse = HasLocale(secondLanguage) ? secondLanguage : (secondLanguage & 0xFFu);
    const bool available = HasLocale(use);
    m_currentLanguage = available ? use : kEnglish;
    const int32_t current = static_cast<int32_t>(m_currentLanguage);
    const int32_t second = static_cast<int32_t>(secondUse);
    for (uint32_t skin = 0; skin < m_appSkins.GetCount(); ++skin) {
        LAppSkin& appSkin = **m_appSkins.GetAt(skin);
        for (uint32_t index = 0; index < appSkin.GetControls().GetCount(); ++index)
            (*appSkin.GetControls().GetAt(index))->SetLanguages(current, second);
        if (appSkin.GetStringTable()) {
            appSkin.GetStringTable()->currentLanguage = current;
            appSkin.GetStringTable()->secondLanguage = second;
        }
    }
    // E_FAIL does not mean nothing happened: by now each skin has been switched to English.
    return available ? S_OK : E_FAIL;
}

int32_t LApplicationDescriptor::CollectStringTables(StringTableMap& tables, bool share)
{
    // Whatever the caller had in the map is dropped, so results of several calls cannot be added
    // up in one map.
    tables.clear();
    int32_t conflicts = 0;
    for (uint32_t index = 0; index < m_appSkins.GetCount(); ++index) {
        LAppSkin& appSkin = **m_appSkins.GetAt(index);
        // The name is compared without its suffixes, so suffixed variants of the skin editor's
        // skin are left out too.
        if (appSkin.GetName().name != SkinEditorAppSkinName())
            appSkin.CollectStringTables(tables, conflicts, share);
    }
    return conflicts;
}

RCPtr<LStringTable>& LApplicationDescriptor::FindStringTable(const LControlIdentifier* identifier)
{
    for (uint32_t index = 0; index < m_appSkins.GetCount(); ++index) {
        LAppSkin& appSkin = **m_appSkins.GetAt(index);
        if (appSkin.GetName().name == SkinEditorAppSkinName())
            continue;
        // Identifiers are matched by address, not by text, so the caller has to pass the shared
        // interned object. A skin that matches but has no table does not end the search; the next
        // skin is tried.
        if (appSkin.GetRootIdentifier().Get() == identifier) {
            if (appSkin.GetStringTable())
                return appSkin.StringTableSlot();
            continue;
        }
        const RCPtrArray<LControlDescriptor>& controls = appSkin.GetControls();
        for (uint32_t control = 0; control < controls.GetCount(); ++control) {
            const RCPtr<LControlDescriptor> found = (*controls.GetAt(control))->FindByIdentifier(identifier);
            if (!found)
                continue;
            // The reference returned is the descriptor's own slot, so assigning to it replaces the
            // table in the model.
            if (found->GetStringTable())
                return found->StringTableSlot();
            // The first control that knows the identifier settles this skin; without a table
            // there, the search moves on to the next skin.
            break;
        }
    }
    return MissSlot<LStringTable>();
}

std::set<WideString> LApplicationDescriptor::GetAllStringIds()
{
    StringTableMap tables;
    int32_t conflicts = 0;
    // Passing false for share keeps this a pure reading pass; with true, skins could have their
    // table pointers replaced.
    for (uint32_t index = 0; index < m_appSkins.GetCount(); ++index)
        (*m_appSkins.GetAt(index))->CollectStringTables(tables, conflicts, false);
    std::set<WideString> ids;
    for (const auto& [identifier, table] : tables)
        for (const auto& [id, entry] : table->GetEntries())
            ids.insert(id);
    return ids;
}

bool LApplicationDescriptor::IsEqual(const LApplicationDescriptor& other) const
{
    if (m_name != other.m_name || m_locales.GetCount() != other.m_locales.GetCount())
        return false;
    // Locales are looked up rather than paired, so [9, 7] equals [7, 9]. The current language and
    // the font take no part in the comparison.
    for (uint32_t index = 0; index < m_locales.GetCount(); ++index)
        if (!other.HasLocale(*m_locales.GetAt(index)))
            return false;
    if (m_appSkins.GetCount() != other.m_appSkins.GetCount())
        return false;
    // Skins are paired by position because the position is the skin index: the same skins in
    // another order are not equal.
    for (uint32_t index = 0; index < m_appSkins.GetCount(); ++index)
        if (!SameAppSkin(**m_appSkins.GetAt(index), **other.m_appSkins.GetAt(index)))
            return false;
    return true;
}

} // namespace KX
