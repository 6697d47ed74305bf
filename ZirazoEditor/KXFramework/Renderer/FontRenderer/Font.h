#pragma once
// KX::LFont: a registered font of one face, size and style. Fonts are shared: GetFont hands out
// the one object of a combination, made and registered on first request.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LFont : public LRefCountedObject {
public:
    // Style bits.
    static constexpr int32_t kBold = 1;
    static constexpr int32_t kItalic = 2;
    static constexpr int32_t kUnderline = 4;

    // The shared font of that face, size in points and style code.
    static ConstRCPtr<LFont> GetFont(const StringT<char16_t, char>& face, float size, int32_t style);

    const StringT<char16_t, char>& GetFace() const noexcept { return m_face; }
    float GetSize() const noexcept { return m_size; }
    int32_t GetStyle() const noexcept { return m_style; }

protected:
    LFont(const StringT<char16_t, char>& face, float size, int32_t style);
    ~LFont() override = default;

private:
    StringT<char16_t, char> m_face;
    float m_size{0.0f};
    int32_t m_style{0};
};

} // namespace KX
