#pragma once
// KX::LColorizer: the fill of a visual part, a solid colour or a linear or radial gradient. Every
// colorizer is interned in one process-wide table sorted by value, so equal colorizers are one
// shared object: a named one is found by its name, an anonymous one by its values, and an
// anonymous colorizer's name is "*" followed by its compact text form ("*0:0xff222222").
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LColorizer : public LTaggableObject {
public:
    enum Type : int32_t { kSolid = 0, kLinearGradient = 1, kRadialGradient = 2 };

    // The shared colorizer of that name and those values; null for an empty or "*" name, or a
    // name already bound to other values.
    static ConstRCPtr<LColorizer> GetColorizer(const WideString& name, const ColorF& color, int32_t type,
        const ColorF& endColor = {}, float startX = 0, float startY = 0, float endX = 0, float endY = 0);
    // The shared colorizer with those values, named or not; never null.
    static ConstRCPtr<LColorizer> GetAnonymousColorizer(const ColorF& color, int32_t type, const ColorF& endColor = {},
        float startX = 0, float startY = 0, float endX = 0, float endY = 0);

    const WideString& GetName() const noexcept { return m_name; }
    int32_t GetType() const noexcept { return m_type; }
    const ColorF& GetColor() const noexcept { return m_color; }
    const ColorF& GetEndColor() const noexcept { return m_endColor; }
    float GetStartX() const noexcept { return m_startX; }
    float GetStartY() const noexcept { return m_startY; }
    float GetEndX() const noexcept { return m_endX; }
    float GetEndY() const noexcept { return m_endY; }

    // Values only; the names are not compared.
    bool IsEqual(const LColorizer* other) const;
    // Values and name (exactly).
    bool operator==(const LColorizer* other) const;
    bool operator<(const LColorizer* other) const;
    // Equal by values and name, or less: the table's order.
    bool IsAtMost(const LColorizer& other) const;

    // "%d:%s" of type and colour; gradients add ":%s:%f:%f:%f:%f" of end colour and points.
    WideString ToString() const override;
    HRESULT ReleaseInternalReferences() override;

    // Only through the table (ValueTable::Rename), which keeps its name index.
    void SetName(const WideString& name) { m_name = name; }

protected:
    ~LColorizer() override = default;

private:
    LColorizer(const WideString& name, int32_t type, const ColorF& color, const ColorF& endColor, float startX,
        float startY, float endX, float endY);
    WideString m_name;
    int32_t m_type;
    ColorF m_color;
    ColorF m_endColor;
    float m_startX, m_startY, m_endX, m_endY;
};

// Exact equality of the four components.
bool SameColor(const ColorF& a, const ColorF& b);

} // namespace KX
