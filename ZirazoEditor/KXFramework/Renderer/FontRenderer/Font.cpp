#include "KXFramework/Renderer/FontRenderer/Font.h"

#include "KXFramework/Utilities/Storage/ConstRCPtrArray.h"

namespace KX {

namespace {
// Registered fonts live as long as the process.
ConstRCPtrArray<LFont>& RegisteredFonts()
{
    static ConstRCPtrArray<LFont> fonts;
    return fonts;
}
} // namespace

LFont::LFont(const WideString& face, float size, int32_t style) : m_face(face), m_size(size), m_style(style) {}

ConstRCPtr<LFont> LFont::GetFont(const WideString& face, float size, int32_t style)
{
    ConstRCPtrArray<LFont>& fonts = RegisteredFonts();
    for (uint32_t index = 0; index < fonts.GetCount(); ++index) {
        const ConstRCPtr<LFont>& font = (*fonts.GetAt(index));
        if (font->m_size == size && font->m_style == style && font->m_face == face)
            return font;
    }
    ConstRCPtr<LFont> font(new LFont(face, size, style));
    fonts.Add(font);
    return font;
}

} // namespace KX
