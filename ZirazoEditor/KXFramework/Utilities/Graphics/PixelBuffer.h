#pragma once
// KX::IPixelBuffer<T> and KX::LPixelBuffer<T>: pixel access for the renderers. T is the pixel
// type: a 32-bit ARGB word for bitmaps, an 8-bit value for alpha masks and glyphs.
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/LIBuffer.h"

#include <cstdint>
#include <cstring>

namespace KX {

template <class T>
class IPixelBuffer {
public:
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Bytes per row.
    virtual int32_t GetStride() const = 0;
    virtual const T* GetPixel(int32_t x, int32_t y) const { return GetPixelAddress(x, y); }
    virtual T* GetPixelAddress(int32_t x, int32_t y) const = 0;

protected:
    ~IPixelBuffer() = default;
};

// Pixel memory in a counted byte buffer. A new buffer without source pixels is zero-filled and,
// for stride 0, has rows of width × sizeof(T) bytes rounded up to 16, so every row starts aligned.
template <class T>
class LPixelBuffer : public IPixelBuffer<T>, public virtual LRefCountedObject {
public:
    LPixelBuffer(int32_t width, int32_t height, int32_t stride, const void* source = nullptr)
        : m_width(width), m_height(height), m_stride(stride)
    {
        if (!source && m_stride == 0)
            m_stride = (width * static_cast<int32_t>(sizeof(T)) + 15) / 16 * 16;
        const uint32_t size = static_cast<uint32_t>(m_stride) * static_cast<uint32_t>(height);
        m_pixels = CreateByteBuffer(size, 0, source == nullptr);
        if (source && size)
            std::memcpy(Bytes(), source, size);
    }

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetStride() const override { return m_stride; }
    // Null unless the whole pixel lies inside the buffer; x is not tested against the width, so
    // the padding at a row's end is addressable.
    T* GetPixelAddress(int32_t x, int32_t y) const override
    {
        constexpr int64_t pixelBytes = sizeof(T);
        const int64_t offset = static_cast<int64_t>(y) * m_stride + static_cast<int64_t>(x) * pixelBytes;
        const int64_t size = static_cast<int64_t>(m_stride) * m_height;
        if (offset < 0 || offset + pixelBytes > size)
            return nullptr;
        return reinterpret_cast<T*>(Bytes() + offset);
    }

protected:
    ~LPixelBuffer() override = default;

private:
    uint8_t* Bytes() const { return reinterpret_cast<uint8_t*>(m_pixels->GetData()); }

    int32_t m_width;
    int32_t m_height;
    int32_t m_stride;
    ConstRCPtr<LIBuffer> m_pixels;
};

} // namespace KX
