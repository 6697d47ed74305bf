/*
 * Serves 32-bit pixels through one interface from two sources, settled at construction: a lock on
 * a bitmap's root image or a held pixel buffer. Each geometry or address request goes to the
 * buffer when there is one and otherwise uses the copied lock values, which stay zero and null if
 * nothing was locked.
 */
#include "KXFramework/Utilities/Graphics/BitmapData.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#define KX_BITMAP_DATA_PATH "ZirazoEditor/KXFramework/Utilities/Graphics/BitmapData"

namespace KX {

LBitmapData::LBitmapData(const ConstRCPtr<LBitmap>& bitmap, int32_t lockMode,
    const ConstRCPtr<LPixelBuffer<uint32_t>>& pixelBuffer)
    : m_bitmap(bitmap), m_lockMode(lockMode)
{
    if (bitmap && pixelBuffer)
        ThrowDomainError("Domain Error" KX_ERROR_TAIL("KX::LBitmapData::LBitmapData", KX_BITMAP_DATA_PATH));
    m_pixelBuffer = pixelBuffer;
    const Platform::PixelImage* image = bitmap ? bitmap->GetImage() : nullptr;
    Platform::PixelLock lock;
    // The whole root image is locked even for a view, so coordinates here are the root's: pixel
    // (0, 0) of a view at (16, 8) is read as (16, 8).
    if (image && image->Lock(0, 0, image->GetWidth(), image->GetHeight(), lock)) {
        m_lockWidth = lock.width;
        m_lockHeight = lock.height;
        m_lockStride = lock.stride;
        m_lockPixels = lock.pixels;
    }
}

LBitmapData::LBitmapData(const ConstRCPtr<LPixelBuffer<uint32_t>>& pixelBuffer) : m_pixelBuffer(pixelBuffer) {}

ConstRCPtr<LBitmapData> LBitmapData::CreateWithPixelBuffer(int32_t width, int32_t height, int32_t stride)
{
    return ConstRCPtr<LBitmapData>(new LBitmapData(RCPtr<LPixelBuffer<uint32_t>>(
        new LPixelBuffer<uint32_t>(width, height, stride))));
}

int32_t LBitmapData::GetWidth() const { return m_pixelBuffer ? m_pixelBuffer->GetWidth() : m_lockWidth; }

int32_t LBitmapData::GetHeight() const { return m_pixelBuffer ? m_pixelBuffer->GetHeight() : m_lockHeight; }

int32_t LBitmapData::GetStride() const { return m_pixelBuffer ? m_pixelBuffer->GetStride() : m_lockStride; }

uint32_t* LBitmapData::GetPixelAddress(int32_t x, int32_t y) const
{
    if (m_pixelBuffer)
        return m_pixelBuffer->GetPixelAddress(x, y);
    if (!m_lockPixels)
        return nullptr;
    // The caller must keep x and y inside the image; only the buffer path tests them. With a
    // stride of 64, pixel (3, 2) starts 2 * 64 + 3 * 4 = 140 bytes in.
    return reinterpret_cast<uint32_t*>(m_lockPixels + static_cast<ptrdiff_t>(y) * m_lockStride + static_cast<ptrdiff_t>(x) * 4);
}

} // namespace KX
