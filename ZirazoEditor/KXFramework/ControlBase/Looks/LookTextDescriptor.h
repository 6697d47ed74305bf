#pragma once
// KX::LLookTextDescriptor: where inside a control a look places its label text, which visual
// part paints the text and with which font.

#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ObjectBase/RCPtr.h"

#include <array>
#include <cstdint>

namespace KX {

class LVisualPartDescriptor;

// One axis of the text area: the start edge (pair 0) and the end edge (pair 1), each a fraction
// of the control's extent plus pixels, and where the text sits between them (0 start, 1 end).
struct TextPlacementAxis {
    float relOffset0{0.0f};
    int32_t absOffset0{0};
    float relOffset1{1.0f};
    int32_t absOffset1{0};
    float alignment{0.5f};
};

// The text placement, x axis first; stored and written as one 40-byte little-endian block.
struct TextPlacement {
    static constexpr uint32_t kBlockSize = 40;

    TextPlacementAxis x;
    TextPlacementAxis y;

    std::array<uint8_t, kBlockSize> ToBlock() const;
    static TextPlacement FromBlock(const std::array<uint8_t, kBlockSize>& block);
    // The block in standard Base64 (56 characters).
    StringT<char16_t, char> ToBase64() const;
};

class LLookTextDescriptor : public virtual LRefCountedObject {
public:
    // The font is a clone of the given one, or a new default font descriptor when none is given.
    LLookTextDescriptor(const TextPlacement& placement, const ConstRCPtr<LVisualPartDescriptor>& textPart,
        const ConstRCPtr<LFontDescriptor>& font);

    const TextPlacement& GetPlacement() const noexcept { return m_placement; }
    const ConstRCPtr<LVisualPartDescriptor>& GetTextPart() const noexcept { return m_textPart; }
    const ConstRCPtr<LFontDescriptor>& GetFont() const noexcept { return m_font; }

    // The blocks equal bit for bit, the text parts equal by value and the fonts equal.
    bool IsEqual(const LLookTextDescriptor* other) const;
    // The block field by field, then the text parts, then the fonts (absent ones first).
    bool IsLess(const LLookTextDescriptor* other) const;

    // The placement in Base64, ":" and the text part's name; ":" and the font's text form follow
    // when the font is not the default one.
    StringT<char16_t, char> ToString() const override;

protected:
    ~LLookTextDescriptor() override;

private:
    TextPlacement m_placement;
    ConstRCPtr<LVisualPartDescriptor> m_textPart;
    ConstRCPtr<LFontDescriptor> m_font;
};

// The text with an all-zero block, no part and the default font. As a look entry's text
// override it says that the look has no text.
const ConstRCPtr<LLookTextDescriptor>& NoLookTextDescriptor();

} // namespace KX
