#pragma once
// KX::LBitmap: a counted bitmap of straight 32-bit ARGB pixels (bytes B, G, R, A). A root owns
// its image; a view is a rectangle of a root (a view of a view points to the root with the
// offsets added). Images are loaded by name ("::" + a resource name, or a file path), decoded
// once and shared through a process-wide cache while anything outside holds them.
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Graphics/BitmapData.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <memory>

namespace KX {

namespace Platform {
class PixelImage;
}

struct BitmapSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct BitmapPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class LBitmap : public virtual LRefCountedObject {
public:
    // The cached or newly loaded bitmap of a name; null when it cannot be loaded or decoded.
    static ConstRCPtr<LBitmap> Load(const WideString& name);
    // The image or the mask tinted by the colorizer, or (neither given) a new colorized bitmap.
    static ConstRCPtr<LBitmap> ApplyColorizer(const ConstRCPtr<LColorizer>& colorizer, float alphaModulation,
        BitmapSize size, const ConstRCPtr<LBitmap>& bitmap, const ConstRCPtr<LBitmap>& mask);
    static ConstRCPtr<LBitmap> CreateColorizedBitmap(const ConstRCPtr<LColorizer>& colorizer, float alphaModulation,
        BitmapSize size);
    static ConstRCPtr<LBitmap> CreateFilledBitmap(BitmapSize size, const ColorF& color);
    // Linear only: a radial gradient is a Domain Error.
    static ConstRCPtr<LBitmap> CreateGradientFilledBitmap(BitmapSize size, const ColorF& startColor,
        const ColorF& endColor, BitmapPoint startPoint, BitmapPoint endPoint, bool radial);
    // The number of images the cache holds (for tests and diagnostics).
    static uint32_t GetCacheCount();

    // A view of a rectangle of this bitmap; a width or height below 1 means the whole bitmap.
    ConstRCPtr<LBitmap> GetSubBitmap(int32_t x, int32_t y, int32_t width, int32_t height) const;
    BitmapSize GetSize() const noexcept { return {m_width, m_height}; }
    int32_t GetX() const noexcept { return m_x; }
    int32_t GetY() const noexcept { return m_y; }
    // The image of the root (this bitmap's own, or its source's for a view).
    const Platform::PixelImage* GetImage() const;
    const ConstRCPtr<LBitmap>& GetSource() const noexcept { return m_source; }
    const WideString& GetName() const noexcept { return m_name; }
    const ConstRCPtr<LColorizer>& GetColorizer() const noexcept { return m_colorizer; }
    // A new standalone copy of the rectangle's pixels; a rectangle outside the image is a
    // Runtime Error.
    ConstRCPtr<LBitmap> GetWriteable() const;
    // A lock of the whole root image.
    ConstRCPtr<LBitmapData> LockBitmapData() const;
    // The colour of a pixel of the rectangle; (0, 0, 0, 0) when it lies outside the image.
    ColorF GetPixelColor(int32_t x, int32_t y) const;

    WideString ToString() const override;
    HRESULT ReleaseInternalReferences() override;

protected:
    ~LBitmap() override;

private:
    LBitmap();
    static ConstRCPtr<LBitmap> MakeFromPixels(BitmapSize size);
    ConstRCPtr<LBitmap> Root() const;

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    ConstRCPtr<LBitmap> m_source;
    WideString m_name;
    WideString m_cacheKey;
    ConstRCPtr<LBitmapData> m_bitmapData;
    ConstRCPtr<LColorizer> m_colorizer;
    std::unique_ptr<Platform::PixelImage> m_image;
};

} // namespace KX
