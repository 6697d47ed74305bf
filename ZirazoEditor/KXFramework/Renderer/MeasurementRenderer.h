#pragma once
// KX::LMeasurementRenderer: the measuring half of every renderer. Fonts take their metrics and
// text layouts their extents through it.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

class LFont;

class LMeasurementRenderer : public LRefCountedObject {
public:
    // Line height, and top and bottom relative to the baseline (y down), in pixels.
    virtual HRESULT GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& bottom) = 0;
    // The extent of count characters from first.
    virtual RectT<float> MeasureText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t first, uint32_t count) = 0;
    // One extent per range: range i runs from starts[i] to starts[i + 1], the last one to the end of
    // the text. The number of extents; E_INVALIDARG without ranges, E_FAIL for a range past the end
    // (the extents measured before it stay).
    virtual HRESULT MeasureCharacterRanges(const WideString& text, const ConstRCPtr<LFont>& font,
        const IArray<uint32_t>& starts, IArray<RectT<float>>& extents);

protected:
    ~LMeasurementRenderer() override = default;
};

} // namespace KX
