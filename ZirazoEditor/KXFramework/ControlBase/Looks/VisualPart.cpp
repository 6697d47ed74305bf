/*
 * Turns a part descriptor into something that can be painted and probed for colour. Create loads
 * the image and mask, and the constructor merges them with the colorizer and alpha into one bitmap
 * when a colorizer needs it. Draw and the pixel lookup then use that bitmap first and fall back on
 * the solid colour. The lookup for a drawn size maps its point back to part pixels according to
 * the resize type.
 */
#include "KXFramework/ControlBase/Looks/VisualPart.h"

#include "KXFramework/ObjectBase/Exception.h"

#include <algorithm>
#include <cmath>

#define KX_VISUAL_PART_PATH "ZirazoEditor/KXFramework/ControlBase/VisualPart"

namespace KX {
namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFF;
constexpr float kSizeTolerance = 1.1920929e-6f;
constexpr int32_t kFit = 3;

int32_t RoundHalfAway(float value)
{
    const double rounded = std::round(static_cast<double>(value));
    // The clamp is done in double, where both int32 limits are exact, because converting a value
    // out of range is undefined.
    return static_cast<int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

ConstRCPtr<LBitmap> LoadCut(const ImageReference& reference)
{
    const ConstRCPtr<LBitmap> image = LBitmap::Load(reference.fileName);
    return image ? image->GetSubBitmap(reference.x, reference.y, reference.width, reference.height) : image;
}

bool SameSize(float drawn, int32_t own)
{
    return std::fabs(drawn - std::clamp(static_cast<float>(own), -8388608.0f, 8388608.0f)) < kSizeTolerance;
}

} // namespace

ConstRCPtr<LVisualPart> LVisualPart::Create(const ConstRCPtr<LVisualPartDescriptor>& descriptor)
{
    if (!descriptor)
        return {};
    auto& writable = const_cast<LVisualPartDescriptor&>(*descriptor);
    // A bitmap already in the descriptor, as GetAnonymousBitmapPart leaves there, is used as it
    // is. A failed load leaves the field null, so the next Create tries again.
    if (!descriptor->GetImage().fileName.IsEmpty() && !descriptor->GetBitmap())
        writable.m_bitmap = LoadCut(descriptor->GetImage());
    const ConstRCPtr<LBitmap> mask =
        descriptor->GetMask().fileName.IsEmpty() ? ConstRCPtr<LBitmap>() : LoadCut(descriptor->GetMask());
    return ConstRCPtr<LVisualPart>(new LVisualPart(descriptor, descriptor->GetBitmap(), mask));
}

LVisualPart::LVisualPart(const ConstRCPtr<LVisualPartDescriptor>& descriptor, const ConstRCPtr<LBitmap>& image,
    const ConstRCPtr<LBitmap>& mask)
    : m_name(descriptor->GetName()), m_bitmap(image), m_width(descriptor->GetSize().width),
      m_height(descriptor->GetSize().height), m_resize(descriptor->GetResizeType()),
      m_colorizer(descriptor->GetColorizer()), m_alphaModulation(descriptor->GetAlphaModulation()), m_mask(mask),
      m_descriptor(descriptor)
{
    if (image) {
        m_width = image->GetSize().width;
        m_height = image->GetSize().height;
    }
    // A solid colour without image or mask needs no bitmap, since Draw fills a rectangle with it.
    // Any other colorizer has to become pixels here, because the point lookup can only compute a
    // solid colour.
    if (m_colorizer && (image || mask || m_colorizer->GetType() != LColorizer::kSolid))
        m_bitmap = LBitmap::ApplyColorizer(m_colorizer, m_alphaModulation, {m_width, m_height}, image, mask);
}

HRESULT LVisualPart::ReleaseInternalReferences()
{
    if (GetInternalReferenceCount() == 0)
        return S_FALSE;
    DecrementInternalReferences();
    // Part and descriptor hold counted pointers to each other, and clearing this one breaks the
    // cycle. The comparison spares another part that may have taken the place in the cache.
    if (m_descriptor && m_descriptor->m_visualPart.Get() == this)
        m_descriptor->m_visualPart = nullptr;
    return S_OK;
}

HRESULT LVisualPart::Draw(LRenderer& renderer, float width, float height) const
{
    const int32_t w = RoundHalfAway(width), h = RoundHalfAway(height);
    if (m_bitmap) {
        renderer.DrawBitmap(m_bitmap, {0, 0, w, h}, m_resize);
        return S_OK;
    }
    if (!m_colorizer)
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LVisualPart::Draw", KX_VISUAL_PART_PATH));
    ColorF color = m_colorizer->GetColor();
    color.a *= m_alphaModulation;
    // Written as a negation so that a NaN alpha is skipped along with zero and negative ones.
    if (!(color.a > 0))
        return S_OK;
    // A part 40 wide in a rectangle of 100 starts at (100 - 40) / 2 = 30; in one of 10 it starts
    // at -15 and sticks out on both sides.
    if (m_resize == ResizeType::Center)
        renderer.FillRect({(w - m_width) / 2, (h - m_height) / 2, m_width, m_height}, color, true);
    else
        renderer.FillRect({0, 0, w, h}, color, true);
    return S_OK;
}

uint32_t LVisualPart::GetColorAtPoint(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return kTransparentWhite;
    if (m_bitmap)
        return m_bitmap->GetPixelColor(x, y).ToARGB();
    if (!m_colorizer || m_colorizer->GetType() != LColorizer::kSolid)
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LVisualPart::GetColorAtPoint", KX_VISUAL_PART_PATH));
    ColorF color = m_colorizer->GetColor();
    color.a *= m_alphaModulation;
    return color.ToARGB();
}

// The first colour with a non-zero alpha among the part pixels under a drawn point, else the
// last one sampled.
uint32_t LVisualPart::SampleBlock(float startX, float startY, float blockWidth, float blockHeight) const
{
    const int32_t left = static_cast<int32_t>(std::floor(startX)), top = static_cast<int32_t>(std::floor(startY));
    // A block 2.5 wide that starts at 4.2 covers columns 4, 5 and 6; a block narrower than a pixel
    // still samples one.
    const int32_t columns = std::max(1, static_cast<int32_t>(std::ceil(blockWidth)));
    const int32_t rows = std::max(1, static_cast<int32_t>(std::ceil(blockHeight)));
    uint32_t color = kTransparentWhite;
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column) {
            color = GetColorAtPoint(left + column, top + row);
            if (color >> 24)
                return color;
        }
    return color;
}

uint32_t LVisualPart::GetColorAtPoint(float px, float py, float w, float h) const
{
    if (SameSize(w, m_width) && SameSize(h, m_height))
        return GetColorAtPoint(RoundHalfAway(px), RoundHalfAway(py));
    // Passing this test also means that w and h are above zero, which the divisions below rely on;
    // a NaN fails it.
    if (!(px >= 0 && py >= 0 && px < w && py < h))
        return kTransparentWhite;
    const float width = static_cast<float>(m_width), height = static_cast<float>(m_height);
    const auto stretch = [&] {
        const float sx = width / w, sy = height / h;
        // A part 10 wide drawn 20 wide has sx = 0.5, so point 7 reads column 3 alone. Drawn 4 wide
        // it has sx = 2.5, and point 1 samples columns 2 to 4.
        if (w >= width && h >= height)
            return GetColorAtPoint(static_cast<int32_t>(sx * px), static_cast<int32_t>(sy * py));
        return SampleBlock(sx * px, sy * py, std::max(1.0f, sx), std::max(1.0f, sy));
    };
    switch (static_cast<int32_t>(m_resize)) {
    case static_cast<int32_t>(ResizeType::Tile): {
        // A part without extent has nothing to repeat.
        const int32_t tileWidth = static_cast<int32_t>(width + 0.5f), tileHeight = static_cast<int32_t>(height + 0.5f);
        if (tileWidth == 0 || tileHeight == 0)
            return kTransparentWhite;
        return GetColorAtPoint(static_cast<int32_t>(px + 0.5f) % tileWidth, static_cast<int32_t>(py + 0.5f) % tileHeight);
    }
    case static_cast<int32_t>(ResizeType::Center):
        return GetColorAtPoint(RoundHalfAway(px - (w - width) * 0.5f), RoundHalfAway(py - (h - height) * 0.5f));
    case static_cast<int32_t>(ResizeType::Stretch):
        return stretch();
    case kFit: {
        if (height * w == width * h)
            return stretch();
        const float sx = width / w, sy = height / h;
        // The larger ratio keeps the whole part visible: 100 by 50 drawn in 200 by 200 gives s =
        // 0.5 and offsetY = 25, so y 100 reads row 25 and y 10 lands at -20, outside the part.
        const float s = std::max(sx, sy);
        const float offsetX = sx > sy ? 0 : (w * s - width) * 0.5f, offsetY = sx > sy ? (h * s - height) * 0.5f : 0;
        if (s <= 1)
            return GetColorAtPoint(static_cast<int32_t>(s * px - offsetX), static_cast<int32_t>(s * py - offsetY));
        return SampleBlock(s * px - offsetX, s * py - offsetY, s, s);
    }
    default:
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LVisualPart::GetColorAtPoint", KX_VISUAL_PART_PATH));
    }
}

} // namespace KX
