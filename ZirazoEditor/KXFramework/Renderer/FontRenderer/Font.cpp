/*
 * Hands out shared fonts from a process-wide registry and answers whether a font family is
 * installed. GetFont searches the registry and adds a font when nothing matches; the metric
 * getters all go through MeasureOnce, which stores the renderer's answer in mutable fields. The
 * installed families are a second shared list, filled from the system when a question finds it
 * empty.
 */
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include "KXFramework/Platform/Drawing/FontCatalog.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX {

namespace {

// Registered fonts, in creation order, live as long as the process.
ConstRCPtrArray<LFont>& RegisteredFonts()
{
    static ConstRCPtrArray<LFont> fonts;
    return fonts;
}

// Ids are not given back: a font that left the registry and is requested again gets a new id, so
// it cannot be confused with the old one in a cache.
int32_t& UniqueIDCounter()
{
    static int32_t counter = 0;
    return counter;
}

WideStringArray& InstalledFamilies()
{
    static WideStringArray families;
    return families;
}

// Strings that share a buffer are equal without looking at their characters.
bool SameName(const WideString& a, const WideString& b)
{
    return a.GetConstBuffer() == b.GetConstBuffer() || a.Compare(b, false) == 0;
}

// The skins name these families by their family name, where the system lists the full name of
// the regular face.
WideString FamilyOfFullName(const WideString& fullName)
{
    static const char* const kRewrites[][2] = {
        {"Montserrat Regular", "Montserrat"},
        {"Nunito Regular", "Nunito"},
        {"Instrument Sans Regular", "Instrument Sans"},
    };
    // The whole name must match: "Nunito Regular" becomes "Nunito", while "Nunito Bold" passes
    // through unchanged.
    for (const auto& rewrite : kRewrites)
        if (fullName == FromUtf8(rewrite[0]))
            return FromUtf8(rewrite[1]);
    return fullName;
}

void FillInstalledFamiliesFromSystem()
{
    WideStringArray fullNames;
    for (const std::string& name : Platform::ListInstalledFontFamilies())
        fullNames.Add(FromUtf8(name));
    // Goes through the public setter so that system names get the same rewrites as names set by a
    // caller.
    LFont::SetInstalledFamilies(fullNames);
}

} // namespace

LFont::LFont(const WideString& face, float size, int32_t style)
    : m_face(face), m_size(size), m_style(style), m_uniqueID(++UniqueIDCounter())
{
}

ConstRCPtr<LFont> LFont::GetFont(const WideString& face, float size, int32_t style)
{
    ConstRCPtrArray<LFont>& fonts = RegisteredFonts();
    // Runs from the newest font to the oldest; testing before the decrement keeps the unsigned
    // index from wrapping when the registry is empty.
    for (uint32_t index = fonts.GetCount(); index-- > 0;) {
        const ConstRCPtr<LFont>& font = *fonts.GetAt(index);
        if (font->Matches(face, size, style))
            return font;
    }
    ConstRCPtr<LFont> font(new LFont(face, size, style));
    fonts.Add(font);
    return font;
}

bool LFont::Matches(const WideString& face, float size, int32_t style) const
{
    // The numbers are compared first because they are cheap. Sizes must be exactly equal, so 9 and
    // 9.5 are two fonts.
    return m_size == size && m_style == style && SameName(m_face, face);
}

int32_t LFont::GetUniqueID(const ConstRCPtr<LFont>& font) { return font->m_uniqueID; }

int32_t LFont::GetLineHeight() const
{
    MeasureOnce();
    return m_lineHeight;
}

int32_t LFont::GetTop() const
{
    MeasureOnce();
    return m_top;
}

int32_t LFont::GetDescent() const
{
    MeasureOnce();
    return m_descent;
}

// The renderer writes into copies, so a failing one cannot leave half-measured fields behind.
void LFont::MeasureOnce() const
{
    // A negative line height means not measured yet; 0 counts as a valid result and is not asked
    // for again.
    if (m_lineHeight >= 0)
        return;
    const RCPtr<LRenderer> renderer = GetApplicationRenderer();
    if (!renderer)
        return;
    int32_t lineHeight = m_lineHeight, top = m_top, descent = m_descent;
    if (Failed(renderer->GetFontMetrics(ConstRCPtr<LFont>(this), lineHeight, top, descent)))
        return;
    m_lineHeight = lineHeight;
    m_top = top;
    m_descent = descent;
}

HRESULT LFont::ReleaseInternalReferences()
{
    ConstRCPtrArray<LFont>& fonts = RegisteredFonts();
    for (uint32_t index = fonts.GetCount(); index-- > 0;) {
        // Compares addresses, so another font object with the same face, size and style would not
        // be removed in its place.
        if (fonts.GetAt(index)->Get() == this) {
            fonts.Remove(index, 1);
            // Returns at once, since the removal may have dropped the last reference to this font
            // and its members may be gone.
            return S_OK;
        }
    }
    return E_FAIL;
}

bool LFont::IsFontInstalled(const WideString& face)
{
    // An empty list stands for "not filled yet", so a system that lists no families is asked again
    // on every call.
    if (InstalledFamilies().GetCount() == 0)
        FillInstalledFamiliesFromSystem();
    const WideStringArray& families = InstalledFamilies();
    for (uint32_t index = 0; index < families.GetCount(); ++index)
        if (SameName(*families.GetAt(index), face))
            return true;
    return false;
}

void LFont::SetInstalledFamilies(const IArray<WideString>& fullNames)
{
    WideStringArray& families = InstalledFamilies();
    families.RemoveAll();
    for (uint32_t index = 0; index < fullNames.GetCount(); ++index)
        families.Add(FamilyOfFullName(*fullNames.GetAt(index)));
}

bool IsFontFamilyInstalled(const WideString& family)
{
    return LFont::IsFontInstalled(family);
}

} // namespace KX
