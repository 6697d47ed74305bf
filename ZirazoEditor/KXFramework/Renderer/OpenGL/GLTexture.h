#pragma once
// KX::LGLTexture: one 2D texture, from a bitmap or any pixel image. Sides are powers of two; an
// image smaller than its texture sits in the top-left corner, and a texture the driver refuses
// is halved until it takes it, the image scaled down to fit. A GL context must be current.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/OpenGL/GLPixelImage.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#include <cstdint>

namespace KX {


class LGLTexture : public LRefCountedObject {
public:
    // Upload flags.
    static constexpr int32_t kNearest = 1;
    // Repeat at the edges and stretch the image over the whole texture.
    static constexpr int32_t kRepeat = 2;
    static constexpr int32_t kMipmaps = 4;

    LGLTexture() = default;

    // Takes a reference to the bitmap and uploads its pixels (BGRA) as RGBA8.
    void LoadBitmap(const ConstRCPtr<LBitmap>& bitmap);
    virtual void Upload(GLPixelImage&& image, uint32_t internalFormat, int32_t flags, float scale);
    // Source in image pixels, destination in drawing coordinates: one textured quad.
    void Draw(float sourceLeft, float sourceTop, float sourceRight, float sourceBottom, float left, float top, float right,
        float bottom) const;

    int32_t GetName() const { return m_name; }
    float GetTextureWidth() const { return m_textureWidth; }
    float GetTextureHeight() const { return m_textureHeight; }
    float GetImageWidth() const { return m_imageWidth; }
    float GetImageHeight() const { return m_imageHeight; }
    float GetLogicalWidth() const { return m_logicalWidth; }
    float GetLogicalHeight() const { return m_logicalHeight; }
    const ConstRCPtr<LBitmap>& GetBitmap() const { return m_bitmap; }

protected:
    ~LGLTexture() override;

private:
    void BindName();
    void SetParameters(int32_t flags) const;
    // The texture size the driver takes, halving from the wanted one; the factor it was divided by.
    int32_t ProbeSize(uint32_t internalFormat, uint32_t format, uint32_t type);

    uint32_t m_target = 0x0DE1; // GL_TEXTURE_2D
    int32_t m_name = -1;
    float m_textureWidth = 0, m_textureHeight = 0;
    float m_imageWidth = 0, m_imageHeight = 0;
    float m_logicalWidth = 0, m_logicalHeight = 0;
    ConstRCPtr<LBitmap> m_bitmap;
};

} // namespace KX
