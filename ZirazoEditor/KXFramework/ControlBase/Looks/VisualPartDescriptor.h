#pragma once
// KX::LVisualPartDescriptor: an interned part of a look, a rectangle cut from an image (maybe
// tinted) or a plain or gradient fill, and how it fills the rectangle it is drawn in. Every part
// lives in one process-wide table sorted by value: a named part is found by its name, an
// anonymous one by its values, and an anonymous part's name is "*" and its compact text form.
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/RenderTypes.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LVisualPart;

// An image file and a rectangle in it; an empty file name means no image (or no mask).
struct ImageReference {
    WideString fileName;
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool operator==(const ImageReference& other) const;
    bool operator<(const ImageReference& other) const;
    // The file name's last component and ":%d:%d:%d:%d" of top, left, bottom, right.
    WideString ToString() const;
};

class LVisualPartDescriptor : public virtual LRefCountedObject {
public:
    static ConstRCPtr<LVisualPartDescriptor> CreateImagePart(const WideString& name, const ImageReference& image,
        ResizeType resize, const ConstRCPtr<LColorizer>& colorizer, float alphaModulation, const ImageReference& mask);
    static ConstRCPtr<LVisualPartDescriptor> CreateColorPart(const WideString& name,
        const ConstRCPtr<LColorizer>& colorizer, BitmapSize size, ResizeType resize, float alphaModulation,
        const ImageReference& mask);
    static ConstRCPtr<LVisualPartDescriptor> GetAnonymousImagePart(const ImageReference& image, ResizeType resize,
        const ConstRCPtr<LColorizer>& colorizer, float alphaModulation, const ImageReference& mask);
    static ConstRCPtr<LVisualPartDescriptor> GetAnonymousColorPart(const ConstRCPtr<LColorizer>& colorizer,
        BitmapSize size, ResizeType resize, float alphaModulation, const ImageReference& mask);
    static ConstRCPtr<LVisualPartDescriptor> GetAnonymousBitmapPart(const ConstRCPtr<LBitmap>& bitmap,
        ResizeType resize, float alphaModulation, const ImageReference& mask);

    // The table's first part of that name; the storage's part is asked only with loadFromStorage.
    static ConstRCPtr<LVisualPartDescriptor> FindPart(const WideString& name, bool loadFromStorage);
    // The table's part names (anonymous ones only when asked) and the storage's, sorted.
    static uint32_t GetPartNames(StringArrayT<char16_t, char>& names, bool includeAnonymous);
    static HRESULT RenamePart(const WideString& oldName, const WideString& newName);

    // A named part's name, or "*" and the text form for an anonymous one.
    const StringT<char16_t, char>& GetName() const noexcept { return m_name; }
    const ImageReference& GetImage() const noexcept { return m_image; }
    const ImageReference& GetMask() const noexcept { return m_mask; }
    BitmapSize GetSize() const noexcept { return m_size; }
    ResizeType GetResizeType() const noexcept { return m_resize; }
    const ConstRCPtr<LColorizer>& GetColorizer() const noexcept { return m_colorizer; }
    float GetAlphaModulation() const noexcept { return m_alphaModulation; }
    bool HasBitmapFlag() const noexcept { return m_bitmapFlag; }
    const ConstRCPtr<LBitmap>& GetBitmap() const noexcept { return m_bitmap; }
    // The one drawable of this descriptor, made on first use and shared while anyone holds it;
    // the next use after the last holder let go makes a new one.
    ConstRCPtr<LVisualPart> GetVisualPart() const;

    bool IsEqual(const LVisualPartDescriptor* other) const;
    bool operator==(const LVisualPartDescriptor* other) const;
    bool operator<(const LVisualPartDescriptor* other) const;
    bool IsAtMost(const LVisualPartDescriptor& other) const;

    WideString ToString() const override;
    HRESULT ReleaseInternalReferences() override;
    // Only through the table (ValueTable::Rename), which keeps its name index.
    void SetName(const WideString& name) { m_name = name; }

protected:
    // An empty, unfiled part of a name (for holders that need one).
    explicit LVisualPartDescriptor(const WideString& name)
        : LVisualPartDescriptor(name, {}, ResizeType::Stretch, {}, {}, 1.0f, {}) {}
    LVisualPartDescriptor(const WideString& name, const ImageReference& image, ResizeType resize,
        const ConstRCPtr<LColorizer>& colorizer, BitmapSize size, float alphaModulation, const ImageReference& mask);
    ~LVisualPartDescriptor() override;

private:
    friend class LVisualPart;
    static ConstRCPtr<LVisualPartDescriptor> InternNamedPart(const RCPtr<LVisualPartDescriptor>& candidate);
    static ConstRCPtr<LVisualPartDescriptor> InternAnonymousPart(const RCPtr<LVisualPartDescriptor>& candidate);

    StringT<char16_t, char> m_name;
    ImageReference m_image;
    bool m_bitmapFlag = false;
    BitmapSize m_size;
    ResizeType m_resize;
    ConstRCPtr<LColorizer> m_colorizer;
    float m_alphaModulation;
    ImageReference m_mask;
    ConstRCPtr<LBitmap> m_bitmap;
    // An internal reference of the visual part, cleared by its ReleaseInternalReferences.
    mutable ConstRCPtr<LVisualPart> m_visualPart;
};

} // namespace KX
