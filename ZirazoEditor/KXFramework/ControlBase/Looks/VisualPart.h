#pragma once
// KX::LVisualPart: the drawable made from a part descriptor when a look first draws it: the
// image loaded and cut once, tinted by its colorizer, drawn through the renderer and asked for
// the colour at a point (hit testing of shaped controls).
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Renderer/Renderer.h"

namespace KX {

class LVisualPart : public virtual LRefCountedObject {
public:
    static ConstRCPtr<LVisualPart> Create(const ConstRCPtr<LVisualPartDescriptor>& descriptor);

    // Draws at the origin of the renderer's translation into a rectangle of the size.
    virtual HRESULT Draw(LRenderer& renderer, float width, float height) const;
    // Packed ARGB at a pixel of the part; 0x00FFFFFF outside it.
    uint32_t GetColorAtPoint(int32_t x, int32_t y) const;
    // Packed ARGB at a point of the part as drawn into a rectangle of drawnWidth × drawnHeight.
    uint32_t GetColorAtPoint(float x, float y, float drawnWidth, float drawnHeight) const;

    const ConstRCPtr<LBitmap>& GetBitmap() const noexcept { return m_bitmap; }
    BitmapSize GetSize() const noexcept { return {m_width, m_height}; }
    const ConstRCPtr<LVisualPartDescriptor>& GetDescriptor() const noexcept { return m_descriptor; }

    // Leaves the descriptor's cache; S_FALSE when the part was not cached there.
    HRESULT ReleaseInternalReferences() override;

protected:
    LVisualPart(const ConstRCPtr<LVisualPartDescriptor>& descriptor, const ConstRCPtr<LBitmap>& image,
        const ConstRCPtr<LBitmap>& mask);
    ~LVisualPart() override = default;

private:
    uint32_t SampleBlock(float startX, float startY, float blockWidth, float blockHeight) const;

    WideString m_name;
    ConstRCPtr<LBitmap> m_bitmap;
    int32_t m_width;
    int32_t m_height;
    ResizeType m_resize;
    ConstRCPtr<LColorizer> m_colorizer;
    float m_alphaModulation;
    ConstRCPtr<LBitmap> m_mask;
    ConstRCPtr<LVisualPartDescriptor> m_descriptor;
};

} // namespace KX
