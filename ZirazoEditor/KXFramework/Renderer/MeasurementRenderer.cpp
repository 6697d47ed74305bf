#include "KXFramework/Renderer/MeasurementRenderer.h"

namespace KX {

HRESULT LMeasurementRenderer::MeasureCharacterRanges(const WideString& text, const ConstRCPtr<LFont>& font,
    const IArray<uint32_t>& starts, IArray<RectT<float>>& extents)
{
    extents.RemoveAll();
    const uint32_t rangeCount = starts.GetCount();
    if (rangeCount == 0)
        return E_INVALIDARG;
    const uint32_t length = text.GetLength();
    for (uint32_t i = 0; i < rangeCount; ++i) {
        const uint32_t start = *starts.GetAt(i);
        const uint32_t end = i + 1 < rangeCount ? *starts.GetAt(i + 1) : length;
        const uint32_t count = end - start;
        // Widened, so that starts out of order cannot wrap into a range that seems to fit.
        if (static_cast<uint64_t>(start) + count > length)
            return E_FAIL;
        extents.Add(MeasureText(text, font, start, count));
    }
    return static_cast<HRESULT>(extents.GetCount());
}

} // namespace KX
