/*
 * Turns pixel images into a 2D GL texture and draws parts of it as a quad. LoadBitmap wraps locked
 * bitmap pixels and passes them to Upload, which binds a name, settles the texture size, allocates
 * storage and then copies the pixels in. The sizes stored by Upload are what Draw divides by, so
 * drawing needs an earlier successful upload. All the GL calls act on the current context.
 */
#include "KXFramework/Renderer/OpenGL/GLTexture.h"

#include "KXFramework/Renderer/OpenGL/GLErrors.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Graphics/BitmapData.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <utility>

namespace KX {

namespace {
bool IsAlphaFormat(uint32_t internalFormat) { return internalFormat == GL_ALPHA8 || internalFormat == GL_ALPHA4; }
} // namespace

LGLTexture::~LGLTexture()
{
    // -1 marks a texture that never got a name, so an object that was never uploaded makes no GL
    // call here.
    if (m_name != -1 && glIsTexture(static_cast<GLuint>(m_name))) {
        const GLuint name = static_cast<GLuint>(m_name);
        glDeleteTextures(1, &name);
    }
    m_name = -1;
}

void LGLTexture::LoadBitmap(const ConstRCPtr<LBitmap>& bitmap)
{
    // The reference is taken before the checks. With a null bitmap, a failed lock or an empty
    // image, the texture and sizes of an earlier upload stay as they were.
    m_bitmap = bitmap;
    if (!bitmap)
        return;
    // The lock is held until Upload has returned, because the image is built on its pixel address.
    const ConstRCPtr<LBitmapData> lock = bitmap->LockBitmapData();
    if (!lock || lock->GetWidth() < 1 || lock->GetHeight() < 1)
        return;
    Upload(GLPixelImage(GL_BGRA_EXT, GL_UNSIGNED_BYTE, lock->GetPixelAddress(0, 0), lock->GetWidth(), lock->GetHeight(),
               lock->GetStride(), 4),
        GL_RGBA8, 0, 1.0f);
}

void LGLTexture::BindName()
{
    // GL counts a generated name as a texture only once it has been bound. Binding follows at
    // once, so the next call finds the name valid and reuses it.
    if (m_name == -1 || !glIsTexture(static_cast<GLuint>(m_name))) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_name = static_cast<int32_t>(name);
    }
    glBindTexture(m_target, static_cast<GLuint>(m_name));
}

void LGLTexture::SetParameters(int32_t flags) const
{
    const bool nearest = (flags & kNearest) != 0, mipmaps = (flags & kMipmaps) != 0;
    const GLint minFilter = nearest ? (mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                    : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // The default GL minifying filter expects mipmaps, so a texture without them would be
    // incomplete unless this is set. Magnifying has no mipmap variants, hence the simpler choice
    // below.
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = (flags & kRepeat) != 0 ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(m_target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_T, wrap);
}

int32_t LGLTexture::ProbeSize(uint32_t internalFormat, uint32_t format, uint32_t type)
{
    int32_t factor = 1;
    GLint probeFormat = static_cast<GLint>(internalFormat);
    while (m_textureWidth > 1 && m_textureHeight > 1) {
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, probeFormat, GLsizei(m_textureWidth), GLsizei(m_textureHeight), 0, format,
            type, nullptr);
        if (glGetError() == GL_NO_ERROR)
            break;
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &probeFormat);
        if (float(width) == m_textureWidth && float(height) == m_textureHeight)
            break;
        m_textureWidth /= 2;
        m_textureHeight /= 2;
        // The divisor doubles with each halving of both sides: 1024 by 512 halved twice gives 256
        // by 128 and a factor of 4.
        factor *= 2;
    }
    return factor;
}

void LGLTexture::Upload(GLPixelImage&& image, uint32_t internalFormat, int32_t flags, float scale)
{
    BindName();
    const bool alpha = IsAlphaFormat(internalFormat);
    const uint32_t format = alpha ? GL_ALPHA : image.format;
    const uint32_t type = alpha ? GL_UNSIGNED_BYTE : image.type;
    m_imageWidth = float(image.width);
    m_imageHeight = float(image.height);
    // Logical sizes come from the original image and are not touched by the rescaling below: 200
    // pixels at scale 2 stay 100 units wide.
    m_logicalWidth = m_imageWidth / scale;
    m_logicalHeight = m_imageHeight / scale;
    m_textureWidth = float(GLTextureSize(image.width));
    m_textureHeight = float(GLTextureSize(image.height));
    SetParameters(flags);
    DrainGLErrors();
    BindName();
    // ProbeSize reads the GL error state, so an error left from earlier calls would pass for a
    // refused size.
    DrainGLErrors();
    const int32_t factor = ProbeSize(internalFormat, format, type);
    // Null data only reserves storage, which glTexSubImage2D needs before it can copy an image
    // that may be smaller.
    glTexImage2D(m_target, 0, GLint(internalFormat), GLsizei(m_textureWidth), GLsizei(m_textureHeight), 0, format, type,
        nullptr);
    DrainGLErrors();
    GLPixelImage pixels = std::move(image);
    const bool sizeDiffers = float(pixels.width) != m_textureWidth || float(pixels.height) != m_textureHeight;
    // A repeating image must fill the whole texture, or the unused margin would repeat with it.
    // The image size then becomes the texture size, so source coordinates for Draw must follow the
    // new values.
    if ((factor > 1 || (flags & kRepeat) != 0) && sizeDiffers) {
        pixels = RescaleGLPixelImage(std::move(pixels), int32_t(m_textureWidth), int32_t(m_textureHeight));
        m_imageWidth = m_textureWidth;
        m_imageHeight = m_textureHeight;
    }
    // The alpha format sends one byte per pixel, so wider pixels are reduced to a mask first.
    if (alpha && pixels.bytesPerPixel != 1)
        pixels = ToGLAlphaMask(pixels);
    ApplyGLUnpackRules(pixels);
    if ((flags & kMipmaps) != 0)
        gluBuild2DMipmaps(m_target, GLint(internalFormat), pixels.width, pixels.height, format, type, pixels.data);
    else
        glTexSubImage2D(m_target, 0, 0, 0, pixels.width, pixels.height, format, type, pixels.data);
    DrainGLErrors();
}

void LGLTexture::Draw(float sourceLeft, float sourceTop, float sourceRight, float sourceBottom, float left, float top,
    float right, float bottom) const
{
    if (m_textureWidth <= 0 || m_textureHeight <= 0)
        return;
    // Dividing by the texture size, not the image size, leaves out the unused margin: a source
    // right edge of 100 in a 128-wide texture gives 0.78125.
    const float u0 = sourceLeft / m_textureWidth, u1 = sourceRight / m_textureWidth;
    const float v0 = sourceTop / m_textureHeight, v1 = sourceBottom / m_textureHeight;
    glEnable(m_target);
    glBindTexture(m_target, static_cast<GLuint>(m_name));
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(left, top);
    glTexCoord2f(u0, v1);
    glVertex2f(left, bottom);
    glTexCoord2f(u1, v1);
    glVertex2f(right, bottom);
    glTexCoord2f(u1, v0);
    glVertex2f(right, top);
    glEnd();
    glDisable(m_target);
}

} // namespace KX
