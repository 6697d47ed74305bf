/*
 * Turns text placements into a fixed byte block and back, and gives label text descriptors their
 * equality, order and text form. Equality and the text form work on the block, while the order
 * compares the fields as numbers. The block layout is set in two places, the word list used for
 * writing and the offsets used for reading, which must change together.
 */
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"

#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"

#include <bit>
#include <cstring>

namespace KX {

namespace {
// Two axes of five 4-byte fields make the 40 bytes of the block.
constexpr uint32_t kAxisFields = 5;

void PutLittleEndian(uint8_t* at, uint32_t value)
{
    // Shifting fixes the byte order on any machine: 0x01020304 is stored as 04 03 02 01.
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint32_t GetLittleEndian(const uint8_t* at)
{
    uint32_t value = 0;
    for (int byte = 0; byte < 4; ++byte)
        value |= static_cast<uint32_t>(at[byte]) << (8 * byte);
    return value;
}

// The five fields of an axis as their 32-bit patterns, in block order.
std::array<uint32_t, kAxisFields> AxisWords(const TextPlacementAxis& axis)
{
    // Floats keep their exact bits and negative offsets wrap to unsigned, so -1 becomes 0xFFFFFFFF
    // and reads back as -1.
    return {std::bit_cast<uint32_t>(axis.relOffset0), static_cast<uint32_t>(axis.absOffset0),
        std::bit_cast<uint32_t>(axis.relOffset1), static_cast<uint32_t>(axis.absOffset1),
        std::bit_cast<uint32_t>(axis.alignment)};
}

// -1, 0 or 1 by one field of the block; 2 for floats that do not compare (NaN).
template <class Field>
int CompareField(Field a, Field b)
{
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    // With a NaN on either side both tests above fail and so does ==, which leaves 2.
    return a == b ? 0 : 2;
}

int CompareAxes(const TextPlacementAxis& a, const TextPlacementAxis& b)
{
    // The first field that does not tie decides, and a 2 is passed on as it is.
    for (int order : {CompareField(a.relOffset0, b.relOffset0), CompareField(a.absOffset0, b.absOffset0),
             CompareField(a.relOffset1, b.relOffset1), CompareField(a.absOffset1, b.absOffset1),
             CompareField(a.alignment, b.alignment)})
        if (order != 0)
            return order;
    return 0;
}

TextPlacementAxis AxisFromWords(const uint8_t* at)
{
    TextPlacementAxis axis;
    // The offsets 0, 4, 8, 12 and 16 follow the order of AxisWords.
    axis.relOffset0 = std::bit_cast<float>(GetLittleEndian(at));
    axis.absOffset0 = static_cast<int32_t>(GetLittleEndian(at + 4));
    axis.relOffset1 = std::bit_cast<float>(GetLittleEndian(at + 8));
    axis.absOffset1 = static_cast<int32_t>(GetLittleEndian(at + 12));
    axis.alignment = std::bit_cast<float>(GetLittleEndian(at + 16));
    return axis;
}
} // namespace

std::array<uint8_t, TextPlacement::kBlockSize> TextPlacement::ToBlock() const
{
    std::array<uint8_t, kBlockSize> block{};
    uint8_t* at = block.data();
    for (const TextPlacementAxis* axis : {&x, &y})
        for (uint32_t word : AxisWords(*axis)) {
            PutLittleEndian(at, word);
            at += 4;
        }
    return block;
}

TextPlacement TextPlacement::FromBlock(const std::array<uint8_t, kBlockSize>& block)
{
    TextPlacement placement;
    placement.x = AxisFromWords(block.data());
    // The y axis starts at byte 20, right after the five x words.
    placement.y = AxisFromWords(block.data() + 4 * kAxisFields);
    return placement;
}

WideString TextPlacement::ToBase64() const
{
    const std::array<uint8_t, kBlockSize> block = ToBlock();
    // 40 bytes make 13 full groups of three and one byte over, so 14 groups of four characters, 56
    // in all.
    return WideString::Base64Encode(1, block.data(), kBlockSize);
}

// Both branches supply a font, which is why ToString uses m_font without a null check.
LLookTextDescriptor::LLookTextDescriptor(const TextPlacement& placement,
    const ConstRCPtr<LVisualPartDescriptor>& textPart, const ConstRCPtr<LFontDescriptor>& font)
    : m_placement(placement), m_textPart(textPart),
      m_font(font ? ConstRCPtr<LFontDescriptor>(font->Clone()) : ConstRCPtr<LFontDescriptor>(LFontDescriptor::Create()))
{
}

// Defined here, where LVisualPartDescriptor is a complete type; the header only declares it.
LLookTextDescriptor::~LLookTextDescriptor() = default;

const ConstRCPtr<LLookTextDescriptor>& NoLookTextDescriptor()
{
    // An all-zero block differs from a default TextPlacement, whose end edge is at 1.0 and
    // alignment at 0.5. The one shared object is made on first use.
    static const ConstRCPtr<LLookTextDescriptor> none(new LLookTextDescriptor(
        TextPlacement::FromBlock({}), ConstRCPtr<LVisualPartDescriptor>(), ConstRCPtr<LFontDescriptor>()));
    return none;
}

bool LLookTextDescriptor::IsEqual(const LLookTextDescriptor* other) const
{
    // Comparing bits makes a NaN equal to itself when the patterns match, and keeps 0.0 and -0.0
    // apart.
    return other && m_placement.ToBlock() == other->m_placement.ToBlock() && EqualPresent(m_textPart, other->m_textPart)
        && EqualPresent(m_font, other->m_font);
}

bool LLookTextDescriptor::IsLess(const LLookTextDescriptor* other) const
{
    if (!other)
        return false;
    int order = CompareAxes(m_placement.x, other->m_placement.x);
    if (order == 0)
        order = CompareAxes(m_placement.y, other->m_placement.y);
    if (order == 0)
        order = ComparePresent(m_textPart, other->m_textPart, &LVisualPartDescriptor::operator<,
            &LVisualPartDescriptor::IsEqual);
    if (order == 0)
        order = ComparePresent(m_font, other->m_font, &LFontDescriptor::IsLess, &LFontDescriptor::IsEqual);
    // A 2 from a NaN field ends the comparison above and counts as not less, whichever side is
    // asked.
    return order == -1;
}

WideString LLookTextDescriptor::ToString() const
{
    // This colon is written even without a text part, so a descriptor with no part but its own
    // font reads as the Base64 text, "::" and the font's text.
    WideString text = m_placement.ToBase64() + WideString(u":");
    if (m_textPart)
        text += m_textPart->GetName();
    if (!m_font->IsEqual(&LFontDescriptor::GetDefault()))
        text += WideString(u":") + m_font->ToString();
    return text;
}

} // namespace KX
