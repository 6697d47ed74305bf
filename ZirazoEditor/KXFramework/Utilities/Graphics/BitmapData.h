#pragma once
// KX::LBitmapData: the pixels of a bitmap as the renderers read them, either a lock of a
// bitmap's root image (held for the object's life) or the holder of a pixel buffer. A lock that
// failed reports zero size and no pixels, so a renderer skips it.
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Graphics/PixelBuffer.h"

#include <cstdint>

namespace KX {

class LBitmap;

class LBitmapData : public IPixelBuffer<uint32_t>, public virtual LRefCountedObject {
public:
    // A lock of the whole root image of the bitmap. Handing a pixel buffer as well is a Domain
    // Error. The lock mode is kept for the renderers; every lock here can be read and written.
    LBitmapData(const ConstRCPtr<LBitmap>& bitmap, int32_t lockMode, const ConstRCPtr<LPixelBuffer<uint32_t>>& pixelBuffer = {});
    // A holder of a new zero-filled pixel buffer (stride 0 = the default stride).
    static ConstRCPtr<LBitmapData> CreateWithPixelBuffer(int32_t width, int32_t height, int32_t stride);

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetStride() const override;
    uint32_t* GetPixelAddress(int32_t x, int32_t y) const override;
    // The status of the lock: true when pixels are locked or a buffer is held.
    bool IsLocked() const noexcept { return m_lockPixels != nullptr || m_pixelBuffer; }

protected:
    ~LBitmapData() override = default;

private:
    explicit LBitmapData(const ConstRCPtr<LPixelBuffer<uint32_t>>& pixelBuffer);

    ConstRCPtr<LBitmap> m_bitmap;
    int32_t m_lockWidth = 0;
    int32_t m_lockHeight = 0;
    int32_t m_lockStride = 0;
    int32_t m_lockMode = 0;
    uint8_t* m_lockPixels = nullptr;
    ConstRCPtr<LPixelBuffer<uint32_t>> m_pixelBuffer;
};

} // namespace KX
