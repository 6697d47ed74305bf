// The control descriptor's lookups through the descriptor tree, its font and its equality.

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

namespace KX {

namespace {
// Serves as the size when a font gives none, and as the base that relative sizes multiply.
constexpr float kDefaultFontSize = 9.0f;

// Null when there is no application descriptor; the lookups below then end with an empty result.
const RCPtrArray<LAppSkin>* CurrentAppSkins()
{
    const LApplicationDescriptor* descriptor = CurrentApplicationDescriptor();
    return descriptor ? &descriptor->GetAppSkins() : nullptr;
}

// Compares position by position, so the same looks in another order differ. A missing list counts
// as an empty one.
bool SameLookContents(const LookList* left, const LookList* right)
{
    const uint32_t count = left ? left->GetCount() : 0;
    if (count != (right ? right->GetCount() : 0))
        return false;
    for (uint32_t index = 0; index < count; ++index) {
        const RCPtr<LLookDescriptor>& a = *left->GetAt(index);
        const RCPtr<LLookDescriptor>& b = *right->GetAt(index);
        // When either entry is null, the pair differs only if the other one is set; two nulls
        // match, and content is read only when both exist.
        if (!a || !b ? a || b : a->GetContent() != b->GetContent())
            return false;
    }
    return true;
}

// Order matters here too, and a missing list equals an empty one.
bool SameSubControls(const SubControlList* left, const SubControlList* right)
{
    const uint32_t count = left ? left->GetCount() : 0;
    if (count != (right ? right->GetCount() : 0))
        return false;
    for (uint32_t index = 0; index < count; ++index)
        if (*left->GetAt(index) != *right->GetAt(index))
            return false;
    return true;
}

// A descriptor without an identifier yields empty text, which lets IsEqual compare without testing
// for null first.
WideString IdentifierText(const LControlDescriptor& descriptor)
{
    return descriptor.GetIdentifier() ? descriptor.GetIdentifier()->GetText() : WideString();
}

WideString SkinText(const LControlDescriptor& descriptor)
{
    const RCPtr<LSkinDescriptor>& skin = descriptor.GetSkinDescriptor();
    // Only the skin may be absent; one that is present must have an identifier.
    return skin ? skin->GetSkinIdentifier()->GetText() : WideString();
}
} // namespace

// Answers only for a descriptor that stands directly in an application skin, which shows in its
// empty owner class. One nested in another control gets an empty result here and is served by
// FindOwnerDescriptor instead.
RCPtr<LAppSkin> LControlDescriptor::FindAppSkin() const
{
    const RCPtrArray<LAppSkin>* skins = CurrentAppSkins();
    if (!GetOwnerClassName().IsEmpty() || !skins)
        return RCPtr<LAppSkin>();
    const WideString ownerSkin = GetOwnerSkinName();
    for (uint32_t index = 0; index < skins->GetCount(); ++index)
        if ((*skins->GetAt(index))->GetFullName() == ownerSkin)
            return *skins->GetAt(index);
    return RCPtr<LAppSkin>();
}

// The counterpart of FindAppSkin for nested descriptors: searches the control trees of all
// application skins for the control whose class and skin name match the recorded owner. The first
// match in skin and control order wins.
RCPtr<LControlDescriptor> LControlDescriptor::FindOwnerDescriptor() const
{
    const RCPtrArray<LAppSkin>* skins = CurrentAppSkins();
    const WideString ownerClass = GetOwnerClassName();
    if (ownerClass.IsEmpty() || !skins)
        return RCPtr<LControlDescriptor>();
    const WideString ownerSkin = GetOwnerSkinName();
    for (uint32_t skin = 0; skin < skins->GetCount(); ++skin) {
        const RCPtrArray<LControlDescriptor>& controls = (*skins->GetAt(skin))->GetControls();
        for (uint32_t index = 0; index < controls.GetCount(); ++index)
            if (RCPtr<LControlDescriptor> found = (*controls.GetAt(index))->FindDescriptorOfSkin(ownerClass, ownerSkin))
                return found;
    }
    return RCPtr<LControlDescriptor>();
}

// Tests the descriptor itself before its sub-controls, depth first, so an outer match wins over
// one nested inside it. Class and skin name must both match, and a descriptor without a skin never
// does.
RCPtr<LControlDescriptor> LControlDescriptor::FindDescriptorOfSkin(const WideString& className,
    const WideString& skinName) const
{
    // The cast hands out a changeable reference to the very descriptor in the tree, not a copy, so
    // edits through it change what is stored.
    if (m_className == className && m_skinDescriptor && m_skinDescriptor->GetSkinName() == skinName)
        return RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(this));
    if (!m_skinDescriptor)
        return RCPtr<LControlDescriptor>();
    // A skin must have a sub-control list here, even if it is empty.
    const SubControlList& list = *m_skinDescriptor->GetSubControls();
    for (uint32_t index = 0; index < list.GetCount(); ++index)
        if (RCPtr<LControlDescriptor> found = (*list.GetAt(index))->FindDescriptorOfSkin(className, skinName))
            return found;
    return RCPtr<LControlDescriptor>();
}

// Finds the descriptor the application holds under this one's name and owner, which may be another
// object than this one. A nested descriptor is looked up in its owner's skin, a top-level one in
// its application skin; an index of -1 stands for both a missing owner and an unknown name.
RCPtr<LControlDescriptor> LControlDescriptor::FindStoredDescriptor() const
{
    const WideString name = GetControlName();
    if (!GetOwnerClassName().IsEmpty()) {
        const RCPtr<LControlDescriptor> owner = FindOwnerDescriptor();
        // The owner's skin needs no null test, because FindDescriptorOfSkin matches only
        // descriptors that have one.
        const int32_t index = owner ? owner->m_skinDescriptor->FindSubControlIndex(name) : -1;
        return index < 0 ? RCPtr<LControlDescriptor>()
                         : *owner->m_skinDescriptor->GetSubControls()->GetAt(static_cast<uint32_t>(index));
    }
    const RCPtr<LAppSkin> appSkin = FindAppSkin();
    const int32_t index = appSkin ? appSkin->FindSubControlIndex(name) : -1;
    return index < 0 ? RCPtr<LControlDescriptor>() : *appSkin->GetControls().GetAt(static_cast<uint32_t>(index));
}

// Matches the identifier object itself, not its text, so an equal identifier held in another
// object is not found. A null argument matches the first descriptor without an identifier.
RCPtr<LControlDescriptor> LControlDescriptor::FindByIdentifier(const LControlIdentifier* identifier) const
{
    if (m_identifier.Get() == identifier)
        return RCPtr<LControlDescriptor>(const_cast<LControlDescriptor*>(this));
    if (!m_skinDescriptor)
        return RCPtr<LControlDescriptor>();
    const SubControlList& list = *m_skinDescriptor->GetSubControls();
    for (uint32_t index = 0; index < list.GetCount(); ++index)
        if (RCPtr<LControlDescriptor> found = (*list.GetAt(index))->FindByIdentifier(identifier))
            return found;
    return RCPtr<LControlDescriptor>();
}

// Builds the font in layers: the application's defaults first, then the default size times the
// window's scale, then whatever this descriptor's own font sets. Each layer replaces only what it
// defines.
ConstRCPtr<LFont> LControlDescriptor::CreateFont(const RCPtr<LRootWindow>& rootWindow) const
{
    RCPtr<LFontDescriptor> resolved = LFontDescriptor::Create();
    if (const IControlApplication* app = GetControlApplication())
        app->GetDefaultFont(resolved->family, resolved->size, resolved->style);
    // Without a root window the font is made unscaled.
    const float scale = rootWindow ? static_cast<float>(rootWindow->GetScaleFactor()) : 1.0f;
    // This replaces any size the application reported, so only its family and style carry on.
    resolved->size = kDefaultFontSize * scale;
    if (m_font && !m_font->family.IsEmpty())
        resolved->family = m_font->family;
    // Sizes below 1 count as not set. At scale 2 the base is already 18, so a relative 1.5 gives
    // 27 and must not be scaled again, while an absolute 12 gives 24.
    if (m_font && m_font->size >= 1.0f)
        resolved->size = m_font->sizeIsRelative ? m_font->size * resolved->size : m_font->size * scale;
    // Here -1 means not set, while 0 is a real choice and overrides the application's style.
    if (m_font && m_font->style != -1)
        resolved->style = m_font->style;
    // A style nobody chose is the regular one; -1 would read as every style bit.
    return LFont::GetFont(resolved->family, resolved->size, resolved->style == -1 ? 0 : resolved->style);
}

// Compares by what the descriptors hold, not by object, and leaves at the first difference, with
// the look and sub-control lists last.
bool LControlDescriptor::IsEqual(const LControlDescriptor& other) const
{
    if (!other.m_identifier && m_identifier)
        return false;
    if (IdentifierText(*this) != IdentifierText(other) || SkinText(*this) != SkinText(other))
        return false;
    // Two missing layouts match, one missing layout differs, and only two present ones are
    // compared in detail.
    if (!m_layout || !other.m_layout ? m_layout || other.m_layout : !m_layout->IsEqual(*other.m_layout))
        return false;
    // Without parameters here the other side must have none either; otherwise Compare decides, and
    // it may be handed an empty table. The string table below follows the same pattern.
    if (m_createParams ? m_createParams->Compare(other.m_createParams) != 0 : bool(other.m_createParams))
        return false;
    if (m_stringTable ? m_stringTable->Compare(other.m_stringTable) != 0 : bool(other.m_stringTable))
        return false;
    if (!m_font ? bool(other.m_font) : !m_font->IsEqual(other.m_font.Get()))
        return false;
    if (m_inheritsFromParent != other.m_inheritsFromParent)
        return false;
    const LSkinDescriptor* skin = m_skinDescriptor.Get();
    const LSkinDescriptor* otherSkin = other.m_skinDescriptor.Get();
    // A missing skin is passed on as null lists, which the helpers treat as empty.
    return SameLookContents(skin ? skin->GetLookList().Get() : nullptr, otherSkin ? otherSkin->GetLookList().Get() : nullptr)
        && SameSubControls(skin ? skin->GetSubControls().Get() : nullptr,
            otherSkin ? otherSkin->GetSubControls().Get() : nullptr);
}

} // namespace KX
