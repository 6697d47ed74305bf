/*
 * Builds one skin, composes its full name, and copies, renames and searches it. The full name is
 * the key that ties things together: the root identifier is made from it, and a rename gives the
 * named children new identifiers under it. Create and the assignment operator also hand each
 * control the address of the skin it now belongs to. String tables are gathered into a map the
 * caller passes in, the skin's own table first and then those of its controls.
 */
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"

#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlIdentifier.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Utilities/Storage/FrameworkConstants.h"

namespace KX {

AppSkinName::AppSkinName(const WideString& skinName, const Array<WideString>& skinSuffixes)
    : name(skinName), suffixes(skinSuffixes)
{
}

WideString AppSkinName::GetFullName() const
{
    if (suffixes.GetCount() == 0)
        return name;
    WideString full = name + AppSkinNameSeparator;
    for (uint32_t index = 0; index < suffixes.GetCount(); ++index) {
        // The name separator already stands before the first suffix, so suffix separators start at
        // index 1: three suffixes get two of them.
        if (index > 0)
            full += AppSkinSuffixSeparator;
        full += *suffixes.GetAt(index);
    }
    return full;
}

LAppSkin::LAppSkin(const AppSkinName& name, const ConstRCPtr<LFontDescriptor>& font,
    const RCPtr<LStringTable>& stringTable, const RCPtrArray<LControlDescriptor>& controls)
    : m_name(name), m_font(font), m_stringTable(stringTable), m_controls(controls)
{
}

LAppSkin::~LAppSkin() = default;

RCPtr<LAppSkin> LAppSkin::Create(const AppSkinName& name, const ConstRCPtr<LFontDescriptor>& font,
    const RCPtr<LStringTable>& stringTable, const RCPtrArray<LControlDescriptor>& controls)
{
    // A counted pointer holds the skin before its address goes to the controls, so a reference
    // taken and dropped while linking cannot delete it. The list must hold no null entries, as
    // each one is dereferenced.
    RCPtr<LAppSkin> skin(new LAppSkin(name, font, stringTable, controls));
    for (uint32_t index = 0; index < skin->m_controls.GetCount(); ++index)
        (*skin->m_controls.GetAt(index))->SetAppSkin(skin.Get());
    return skin;
}

RCPtr<LControlIdentifier> LAppSkin::GetRootIdentifier() const
{
    static const WideString rootName(u"-Root-");
    return LControlIdentifier::Intern(LSkinIdentifier::AppClassName(), GetFullName(), rootName);
}

int32_t LAppSkin::FindSubControlIndex(const WideString& controlName) const
{
    // Searching from the end makes the last duplicate win: with controls A, B, A, looking for A
    // gives 2.
    for (uint32_t index = m_controls.GetCount(); index-- > 0;)
        if ((*m_controls.GetAt(index))->GetControlName() == controlName)
            return static_cast<int32_t>(index);
    return -1;
}

void LAppSkin::CollectStringTables(StringTableMap& tables, int32_t& conflicts, bool share)
{
    if (m_stringTable) {
        // emplace keeps an entry that is already there, so the first table filed under an
        // identifier stays. The check compares pointers, not contents: two separate tables with
        // the same entries still count as a conflict. With share, this skin then drops its own
        // table for the filed one.
        const auto [position, added] = tables.emplace(GetRootIdentifier(), m_stringTable);
        if (!added && position->second != m_stringTable) {
            ++conflicts;
            if (share)
                m_stringTable = position->second;
        }
    }
    for (uint32_t index = 0; index < m_controls.GetCount(); ++index)
        (*m_controls.GetAt(index))->CollectStringTables(tables, conflicts, share);
}

LAppSkin& LAppSkin::operator=(const LAppSkin& other)
{
    // Needed for more than speed: the next steps clear m_font before reading other.m_font, so
    // assigning a skin to itself would lose its font.
    if (&other == this)
        return *this;
    m_name = other.m_name;
    m_font = ConstRCPtr<LFontDescriptor>();
    if (other.m_font) {
        // A fresh descriptor filled field by field keeps later font changes in one skin from
        // reaching the other.
        RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
        font->family = other.m_font->family;
        font->style = other.m_font->style;
        font->size = other.m_font->size;
        font->sizeIsRelative = other.m_font->sizeIsRelative;
        font->textDecoration = other.m_font->textDecoration;
        font->xOverflow = other.m_font->xOverflow;
        font->yOverflow = other.m_font->yOverflow;
        m_font = ConstRCPtr<LFontDescriptor>(font.Get());
    }
    m_stringTable = other.m_stringTable;
    RCPtrArray<LControlDescriptor> children;
    for (uint32_t index = 0; index < other.m_controls.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& source = *other.m_controls.GetAt(index);
        // A null entry stays null in the new list, so the indexes match those of the source.
        RCPtr<LControlDescriptor> copy = source ? source->Duplicate(WideString()) : RCPtr<LControlDescriptor>();
        if (copy) {
            // The copy's font is its own, so editing it leaves the source skin alone.
            if (copy->GetFont())
                copy->SetFont(copy->GetFont()->Clone());
            copy->SetAppSkin(this);
        }
        children.Add(copy);
    }
    m_controls = children;
    return *this;
}

void LAppSkin::SetSkinName(const AppSkinName& name)
{
    m_name = name;
    // Read after m_name is replaced, so the children are keyed to the new name and suffixes.
    const WideString fullName = GetFullName();
    for (uint32_t index = 0; index < m_controls.GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& child = *m_controls.GetAt(index);
        if (!child)
            continue;
        // A child without a name has no identifier to re-key.
        const RCPtr<LControlIdentifier> identifier =
            LControlIdentifier::Intern(WideString(), fullName, child->GetControlName());
        if (identifier)
            child->SetControlIdentifier(identifier);
    }
}

} // namespace KX
