#pragma once
// KX::LFontDescriptor: the font of a control or of a look's text, as the descriptor names it.
// Empty family, style -1 and a size below 1 mean "the default"; the font itself is made from it
// by the control descriptor (CreateFont).

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LFontDescriptor : public virtual LRefCountedObject {
public:
    enum Overflow : int32_t { kOverflowUnset = -1, kOverflowClip = 0, kOverflowExpand = 1, kOverflowWrap = 2 };

    LFontDescriptor() = default;
    static RCPtr<LFontDescriptor> Create();
    // The defaults every font descriptor starts from.
    static const LFontDescriptor& GetDefault();

    RCPtr<LFontDescriptor> Clone() const;
    // A copy of the base with this descriptor's set fields applied: a family that is not empty,
    // a style that is not -1, a size that is not 0 (a relative size multiplies the base's) and
    // overflows that are not -1.
    RCPtr<LFontDescriptor> ApplyTo(const LFontDescriptor& base) const;
    // sizeIsRelative counts only when the size is not 0.
    bool IsEqual(const LFontDescriptor* other) const;
    bool IsLess(const LFontDescriptor* other) const;
    // family:style:size:sizeIsRelative:textDecoration:xOverflow:yOverflow
    StringT<char16_t, char> ToString() const override;

    StringT<char16_t, char> family;
    int32_t style{-1};
    float size{0.0f};
    bool sizeIsRelative{false};
    StringT<char16_t, char> textDecoration;
    int32_t xOverflow{kOverflowUnset};
    int32_t yOverflow{kOverflowUnset};

protected:
    ~LFontDescriptor() override = default;

private:
    // The fields in comparison order, with sizeIsRelative neutral for size 0.
    int32_t CompareTo(const LFontDescriptor& other) const;
};

} // namespace KX
