#pragma once
// KX::LFont: the font that every piece of drawn text refers to: a face name, a size in points and
// a style. Fonts are shared: GetFont hands out the one registered object of a combination, made
// and registered on first request, and the registry keeps it for the rest of the program. Each
// font has a unique id (the glyph caches key on it) and its metrics, measured once through the
// application's renderer.
//
// The same unit keeps the list of installed font families, filled once, that lets the control
// editor offer only installed faces.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LFont : public LRefCountedObject {
public:
    // Style bits.
    static constexpr int32_t kBold = 1;
    static constexpr int32_t kItalic = 2;
    static constexpr int32_t kUnderline = 4;
    static constexpr int32_t kStrikeout = 8;

    // The shared font of that face (ignoring case), exact size in points and style.
    static ConstRCPtr<LFont> GetFont(const StringT<char16_t, char>& face, float size, int32_t style);
    // The font's id: 1 for the first font made in the process, then counting up.
    static int32_t GetUniqueID(const ConstRCPtr<LFont>& font);

    // Whether a family of that name (ignoring case) is installed. Families are named by the full
    // name of their regular face, with the rewrites the skins rely on applied.
    static bool IsFontInstalled(const StringT<char16_t, char>& face);
    // Replaces the installed-family list by these full names, rewritten; an empty list is filled
    // from the system again at the next question.
    static void SetInstalledFamilies(const IArray<StringT<char16_t, char>>& fullNames);

    const StringT<char16_t, char>& GetFace() const noexcept { return m_face; }
    float GetSize() const noexcept { return m_size; }
    int32_t GetStyle() const noexcept { return m_style; }

    // The metrics, measured through the application's renderer at the first call to any of the
    // three; while there is no renderer or it fails, the line height stays -1 (top and descent 0)
    // and the next call tries again.
    int32_t GetLineHeight() const;
    // The top of a line relative to the baseline, y down (minus the ascent).
    int32_t GetTop() const;
    int32_t GetDescent() const;

    // Takes the font out of the registry; E_FAIL when it is not there.
    HRESULT ReleaseInternalReferences() override;

protected:
    LFont(const StringT<char16_t, char>& face, float size, int32_t style);
    ~LFont() override = default;

private:
    bool Matches(const StringT<char16_t, char>& face, float size, int32_t style) const;
    void MeasureOnce() const;

    StringT<char16_t, char> m_face;
    float m_size{0.0f};
    int32_t m_style{0};
    mutable int32_t m_lineHeight{-1};
    mutable int32_t m_top{0};
    mutable int32_t m_descent{0};
    int32_t m_uniqueID{0};
};

// Whether a font family of that name (ignoring case) is installed: the installed-family list of
// LFont, read from the system once per run.
bool IsFontFamilyInstalled(const StringT<char16_t, char>& family);

} // namespace KX
