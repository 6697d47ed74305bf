/*
 * Provides bitmaps of two forms: roots that hold an image, and views that hold a reference to a
 * root with an offset and size. Named images are decoded on first request and then served from a
 * process-wide cache until they are released from it. Fills and copies start from a fresh pixel
 * buffer that the image and the bitmap data share. The colorizing and gradient functions call one
 * another, and a solid colour ends that chain. Colouring works on a copy, so the pixels of the
 * bitmap passed in stay as they were.
 */
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Utilities/Graphics/ResourceImagePrefetch.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include <cmath>
#include <cstring>
#include <map>
#include <new>

#define KX_BITMAP_PATH "ZirazoEditor/KXFramework/Utilities/Graphics/Bitmap"

namespace KX {
namespace {

// The cache orders its keys by UTF-16 code unit; each entry is an internal reference.
struct CodeUnitLess {
    bool operator()(const WideString& a, const WideString& b) const { return a.Compare(b, true) < 0; }
};

// Never destroyed: a process that ends with images still cached (an exit from anywhere, as Xlib's
// error handler ends it) would otherwise let each go from inside the cache's destruction, and an
// image's last release takes it out of that very cache.
std::map<WideString, ConstRCPtr<LBitmap>, CodeUnitLess>& BitmapCache()
{
    static auto& cache = *new std::map<WideString, ConstRCPtr<LBitmap>, CodeUnitLess>();
    return cache;
}

// Resource names ignore case, so "::" names are upper-cased; a file path keys by its resolved
// form as it stands, since two files may differ only in case.
WideString CacheKeyOf(const WideString& name)
{
    if (name.StartsWith(u"::"))
        return name.ToUpper();
    return GetLongPath(name);
}

std::unique_ptr<Platform::PixelImage> DecodeImage(const WideString& name)
{
    std::unique_ptr<Platform::PixelImage> prefetched;
    if (name.StartsWith(u"::") && ResourceImagePrefetch::Take(ResourceNameOfDataName(name).GetConstBuffer(), prefetched))
        return prefetched;
    std::vector<uint8_t> bytes;
    if (LoadResourceOrFileBytes(name, u"GDIPLUS", bytes) < 0)
        return nullptr;
    // Running out of memory while decoding counts as having no image, so Load returns null for it
    // instead of throwing.
    try {
        return Platform::PixelImage::DecodePng(bytes.data(), bytes.size());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void FillPixels(const LBitmapData& data, uint32_t argb)
{
    for (int32_t y = 0; y < data.GetHeight(); ++y) {
        uint32_t* row = data.GetPixelAddress(0, y);
        for (int32_t x = 0; x < data.GetWidth(); ++x)
            row[x] = argb;
    }
}

// Each colour channel moves toward the colorizer's by m; alpha stays.
void TintPixels(const Platform::PixelLock& lock, const ColorF& color, float m)
{
    // A pixel's bytes lie in memory as blue, green, red, alpha, so c follows that order and
    // pixel[3] is not touched.
    const float channels[3] = {color.b, color.g, color.r};
    for (int32_t y = 0; y < lock.height; ++y) {
        uint8_t* pixel = lock.pixels + static_cast<ptrdiff_t>(y) * lock.stride;
        for (int32_t x = 0; x < lock.width; ++x, pixel += 4)
            for (int c = 0; c < 3; ++c) {
                // Adding 0.5 makes the cast round to nearest. With a pixel byte of 51, a channel
                // of 1.0 and m of 0.25: 0.2 * 0.75 + 0.25 = 0.4, times 255 is 102, and 102.5 is
                // cut to 102. Channel and m must lie in 0 to 1 for the result to fit a byte.
                const float value = (pixel[c] / 255.0f * (1.0f - m) + m * channels[c]) * 255.0f + 0.5f;
                pixel[c] = static_cast<uint8_t>(static_cast<int32_t>(value));
            }
    }
}

} // namespace

LBitmap::LBitmap() = default;

LBitmap::~LBitmap() = default;

uint32_t LBitmap::GetCacheCount()
{
    return static_cast<uint32_t>(BitmapCache().size());
}

// A hit returns the shared bitmap, which keeps the name it was first loaded under. A failed decode
// caches nothing, so the next call tries again.
ConstRCPtr<LBitmap> LBitmap::Load(const WideString& name)
{
    const WideString key = CacheKeyOf(name);
    auto& cache = BitmapCache();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    std::unique_ptr<Platform::PixelImage> image = DecodeImage(name);
    if (!image)
        return {};
    RCPtr<LBitmap> bitmap(new LBitmap());
    bitmap->m_name = name;
    bitmap->m_cacheKey = key;
    bitmap->m_width = image->GetWidth();
    bitmap->m_height = image->GetHeight();
    bitmap->m_image = std::move(image);
    cache.emplace(key, bitmap);
    // Counts the cache's own hold as internal; ReleaseInternalReferences takes it back when the
    // entry goes.
    bitmap->IncrementInternalReferences();
    return bitmap;
}

// Takes a loaded bitmap out of the cache, provided the entry under its key is still this one. The
// name is cleared first, so a nested call skips this block, and the reference is moved out so that
// it is let go only after the entry has been erased. S_OK means no internal reference and exactly
// one ordinary reference remain.
HRESULT LBitmap::ReleaseInternalReferences()
{
    auto& cache = BitmapCache();
    if (!m_name.IsEmpty()) {
        auto found = cache.find(m_cacheKey);
        if (found != cache.end() && found->second.Get() == this) {
            DecrementInternalReferences();
            m_name = WideString();
            const ConstRCPtr<LBitmap> removed = std::move(found->second);
            cache.erase(found);
        }
    }
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? S_OK : E_FAIL;
}

// GetSubBitmap stores this result as a view's source, so a view of a view points straight at the
// root and GetImage needs a single step.
ConstRCPtr<LBitmap> LBitmap::Root() const
{
    return m_source ? m_source : ConstRCPtr<LBitmap>(this);
}

const Platform::PixelImage* LBitmap::GetImage() const
{
    return m_source ? m_source->m_image.get() : m_image.get();
}

// Makes a view that shares the root's pixels and keeps the root alive. Offsets add up: a part at
// (5, 5) of a view at (10, 20) lies at (15, 25) in the root. A width or height below 1 selects the
// whole of this bitmap. The view gets no name, so it is never looked up in the cache.
ConstRCPtr<LBitmap> LBitmap::GetSubBitmap(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (width < 1 || height < 1) {
        x = y = 0;
        width = m_width;
        height = m_height;
    }
    RCPtr<LBitmap> view(new LBitmap());
    view->m_x = m_x + x;
    view->m_y = m_y + y;
    view->m_width = width;
    view->m_height = height;
    view->m_source = Root();
    view->m_colorizer = m_colorizer;
    return view;
}

// m_image is laid over the buffer of m_bitmapData. Callers write through m_bitmapData after this
// returns and expect the image to show it, so both must stay on the same memory.
ConstRCPtr<LBitmap> LBitmap::MakeFromPixels(BitmapSize size)
{
    RCPtr<LBitmap> bitmap(new LBitmap());
    bitmap->m_width = size.width;
    bitmap->m_height = size.height;
    bitmap->m_bitmapData = LBitmapData::CreateWithPixelBuffer(size.width, size.height, 0);
    const LBitmapData& data = *bitmap->m_bitmapData;
    bitmap->m_image = Platform::PixelImage::WrapPixels(size.width, size.height, data.GetStride(),
        reinterpret_cast<uint8_t*>(data.GetPixelAddress(0, 0)));
    return bitmap;
}

// Copies only this bitmap's own rectangle, so the copy of a view starts at offset 0 with its own
// pixels. Rows are copied singly, 4 bytes a pixel, because the two strides may differ.
ConstRCPtr<LBitmap> LBitmap::GetWriteable() const
{
    const Platform::PixelImage* image = GetImage();
    Platform::PixelLock lock;
    if (!image || !image->Lock(m_x, m_y, m_width, m_height, lock))
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LBitmap::GetWriteable", KX_BITMAP_PATH));
    ConstRCPtr<LBitmap> copy = MakeFromPixels({m_width, m_height});
    const LBitmapData& data = *copy->m_bitmapData;
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(data.GetPixelAddress(0, y), lock.pixels + static_cast<ptrdiff_t>(y) * lock.stride,
            static_cast<size_t>(m_width) * 4);
    return copy;
}

ConstRCPtr<LBitmapData> LBitmap::LockBitmapData() const
{
    return ConstRCPtr<LBitmapData>(new LBitmapData(Root(), 0));
}

ColorF LBitmap::GetPixelColor(int32_t x, int32_t y) const
{
    ColorF color;
    const Platform::PixelImage* image = GetImage();
    uint32_t argb = 0;
    // Bounds are tested against the view's own size, since a point outside it could still be a
    // valid pixel of the root. Points outside give a default ColorF.
    if (image && x >= 0 && y >= 0 && x < m_width && y < m_height && image->GetPixel(m_x + x, m_y + y, argb))
        color.SetARGB(argb);
    return color;
}

ConstRCPtr<LBitmap> LBitmap::CreateFilledBitmap(BitmapSize size, const ColorF& color)
{
    if (size.width <= 0 || size.height <= 0)
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LBitmap::CreateFilledBitmap", KX_BITMAP_PATH));
    ConstRCPtr<LBitmap> bitmap = MakeFromPixels(size);
    FillPixels(*bitmap->m_bitmapData, color.ToARGB());
    return bitmap;
}

ConstRCPtr<LBitmap> LBitmap::CreateGradientFilledBitmap(BitmapSize size, const ColorF& startColor,
    const ColorF& endColor, BitmapPoint startPoint, BitmapPoint endPoint, bool radial)
{
    if (radial)
        ThrowDomainError("Domain Error" KX_ERROR_TAIL("KX::LBitmap::CreateGradientFilledBitmap", KX_BITMAP_PATH));
    // Makes a solid base of the right size. The kSolid colorizer matters: it sends
    // CreateColorizedBitmap to the plain fill, while a gradient one would lead back here without
    // end.
    ConstRCPtr<LBitmap> bitmap =
        ApplyColorizer(LColorizer::GetAnonymousColorizer(startColor, LColorizer::kSolid), 1.0f, size, {}, {});
    const_cast<Platform::PixelImage*>(bitmap->GetImage())->FillLinearGradient(startPoint.x, startPoint.y, endPoint.x,
        endPoint.y, startColor.ToARGB(), endColor.ToARGB());
    return bitmap;
}

ConstRCPtr<LBitmap> LBitmap::CreateColorizedBitmap(const ConstRCPtr<LColorizer>& colorizer, float alphaModulation,
    BitmapSize size)
{
    if (size.width <= 0 || size.height <= 0 || !colorizer)
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LBitmap::CreateColorizedBitmap", KX_BITMAP_PATH));
    ColorF color = colorizer->GetColor(), endColor = colorizer->GetEndColor();
    color.a *= alphaModulation;
    ConstRCPtr<LBitmap> bitmap;
    // Compared before endColor's alpha is scaled, while both colours are still unmodulated. A
    // gradient between equal colours becomes a plain fill, which also spares a radial one the
    // domain error.
    if (colorizer->GetType() == LColorizer::kSolid || SameColor(colorizer->GetColor(), endColor)) {
        bitmap = CreateFilledBitmap(size, color);
    } else {
        endColor.a *= alphaModulation;
        const auto at = [&](float fx, float fy) {
            // Gradient points are fractions of the size: (0.5, 1.0) in a 200 by 100 bitmap gives
            // (100, 100).
            return BitmapPoint{static_cast<int32_t>(size.width * fx), static_cast<int32_t>(size.height * fy)};
        };
        bitmap = CreateGradientFilledBitmap(size, color, endColor, at(colorizer->GetStartX(), colorizer->GetStartY()),
            at(colorizer->GetEndX(), colorizer->GetEndY()), colorizer->GetType() == LColorizer::kRadialGradient);
    }
    // Replaces the anonymous colorizer that the gradient path leaves on the bitmap. The cast is
    // acceptable because the bitmap was just made and nobody else holds it.
    const_cast<LBitmap&>(*bitmap).m_colorizer = colorizer;
    return bitmap;
}

// Takes a bitmap or a mask, not both, and treats either the same way; with neither, it makes a
// fill of the given size. With one given, size is ignored and the result has that bitmap's size.
ConstRCPtr<LBitmap> LBitmap::ApplyColorizer(const ConstRCPtr<LColorizer>& colorizer, float alphaModulation,
    BitmapSize size, const ConstRCPtr<LBitmap>& bitmap, const ConstRCPtr<LBitmap>& mask)
{
    if (bitmap && mask)
        ThrowDomainError("Domain Error" KX_ERROR_TAIL("KX::LBitmap::ApplyColorizer", KX_BITMAP_PATH));
    if (!bitmap && !mask)
        return CreateColorizedBitmap(colorizer, alphaModulation, size);
    const LBitmap& given = bitmap ? *bitmap : *mask;
    if (!colorizer)
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LBitmap::ApplyColorizer", KX_BITMAP_PATH));
    Platform::PixelLock lock;
    const Platform::PixelImage* source = given.GetImage();
    if (!source || !source->Lock(given.m_x, given.m_y, given.m_width, given.m_height, lock))
        ThrowRuntimeError("Runtime Error" KX_ERROR_TAIL("KX::LBitmap::ApplyColorizer", KX_BITMAP_PATH));
    ConstRCPtr<LBitmap> copy = given.GetWriteable();
    LBitmap& target = const_cast<LBitmap&>(*copy);
    target.m_colorizer = colorizer;
    const bool gradient = colorizer->GetType() != LColorizer::kSolid
        && !SameColor(colorizer->GetColor(), colorizer->GetEndColor());
    if (gradient) {
        // A real gradient cannot be reduced to one tint colour, so it is rendered at the copy's
        // size and drawn over it.
        ConstRCPtr<LBitmap> fill = CreateColorizedBitmap(colorizer, alphaModulation, copy->GetSize());
        target.m_image->DrawImageOver(*fill->m_image, 0, 0, copy->m_width, copy->m_height);
        return copy;
    }
    target.m_image->Lock(0, 0, copy->m_width, copy->m_height, lock);
    // The colour's alpha acts as tint strength: an alpha of 0.8 with a modulation of 0.5 moves
    // each channel 0.4 of the way.
    TintPixels(lock, colorizer->GetColor(), alphaModulation * colorizer->GetColor().a);
    return copy;
}

// A view answers with its root's name. Without one, as for generated bitmaps, the name of this
// bitmap's own colorizer is used.
WideString LBitmap::ToString() const
{
    const WideString& rootName = m_source ? m_source->m_name : m_name;
    if (rootName.IsEmpty() && m_colorizer)
        return m_colorizer->GetName();
    return rootName;
}

} // namespace KX
