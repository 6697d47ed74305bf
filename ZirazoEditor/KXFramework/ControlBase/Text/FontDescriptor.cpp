/*
 * Creates, copies, compares and overlays font descriptors. Copies start from Create and take over
 * the fields one by one, and ApplyTo lays one descriptor over a clone of another, leaving both
 * sources unchanged. IsLess rests on the field order in CompareTo, while IsEqual tests the fields
 * itself. A new field therefore has to be added to Clone, CompareTo, IsEqual and ToString alike.
 */
#include "KXFramework/ControlBase/Text/FontDescriptor.h"

namespace KX {

namespace {
// Uses less-than alone, so a NaN on either side gives 0, as if the values were equal.
template <class T>
int32_t CompareValues(const T& left, const T& right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}
} // namespace

RCPtr<LFontDescriptor> LFontDescriptor::Create()
{
    return RCPtr<LFontDescriptor>(new LFontDescriptor());
}

const LFontDescriptor& LFontDescriptor::GetDefault()
{
    // Made on the first call and shared by all callers from then on; holding it in a static keeps
    // the returned reference valid.
    static const ConstRCPtr<LFontDescriptor> defaults = Create();
    return *defaults;
}

RCPtr<LFontDescriptor> LFontDescriptor::Clone() const
{
    RCPtr<LFontDescriptor> copy = Create();
    copy->family = family;
    copy->style = style;
    copy->size = size;
    copy->sizeIsRelative = sizeIsRelative;
    copy->textDecoration = textDecoration;
    copy->xOverflow = xOverflow;
    copy->yOverflow = yOverflow;
    return copy;
}

int32_t LFontDescriptor::CompareTo(const LFontDescriptor& other) const
{
    if (const int32_t byFamily = family.Compare(other.family, true))
        return byFamily;
    if (const int32_t byStyle = CompareValues(style, other.style))
        return byStyle;
    if (const int32_t bySize = CompareValues(size, other.size))
        return bySize;
    // The sizes have tied by now, so testing this one is enough. With size 0 the flag means
    // nothing and must not separate two descriptors.
    if (size != 0.0f)
        if (const int32_t byRelative = CompareValues(sizeIsRelative, other.sizeIsRelative))
            return byRelative;
    if (const int32_t byDecoration = textDecoration.Compare(other.textDecoration, true))
        return byDecoration;
    if (const int32_t byX = CompareValues(xOverflow, other.xOverflow))
        return byX;
    return CompareValues(yOverflow, other.yOverflow);
}

bool LFontDescriptor::IsEqual(const LFontDescriptor* other) const
{
    if (!other)
        return false;
    // Spelled out rather than through CompareTo: a NaN size must compare unequal.
    return family == other->family && style == other->style && size == other->size
        && textDecoration == other->textDecoration && xOverflow == other->xOverflow
        && yOverflow == other->yOverflow && (size == 0.0f || sizeIsRelative == other->sizeIsRelative);
}

bool LFontDescriptor::IsLess(const LFontDescriptor* other) const
{
    // Nothing is less than a null descriptor.
    return other && CompareTo(*other) < 0;
}

WideString LFontDescriptor::ToString() const
{
    // Twenty significant digits keep different float sizes apart in the text: 0.1f is written as
    // 0.10000000149011611938.
    return WideString::Format(u"%s:%d:%.20g:%d:%s:%d:%d", family.GetConstBuffer(), style, static_cast<double>(size),
        sizeIsRelative ? 1 : 0, textDecoration.GetConstBuffer(), xOverflow, yOverflow);
}

RCPtr<LFontDescriptor> LFontDescriptor::ApplyTo(const LFontDescriptor& base) const
{
    RCPtr<LFontDescriptor> copy = base.Clone();
    if (!family.IsEmpty())
        copy->family = family;
    if (style != -1)
        copy->style = style;
    // A relative size of 1.5 over a base size of 12 gives 18, while an absolute size replaces the
    // base's.
    if (size != 0.0f)
        copy->size = sizeIsRelative ? size * copy->size : size;
    if (xOverflow != kOverflowUnset)
        copy->xOverflow = xOverflow;
    if (yOverflow != kOverflowUnset)
        copy->yOverflow = yOverflow;
    return copy;
}

} // namespace KX
