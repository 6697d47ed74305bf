/*
 * Interns fills so that equal requests share one object. Both factories build a candidate and pass
 * it to the table, which returns an existing entry or files the candidate. The lookup is a binary
 * search, so it depends on the ordering and equality defined here agreeing: type first, then
 * colour, then gradient values, then name.
 */
#include "KXFramework/Utilities/Graphics/Colorizer.h"

#include "KXFramework/Utilities/Storage/LiveRegistry.h"
#include "KXFramework/Utilities/Graphics/ValueTable.h"

namespace KX {
namespace {

ValueTable<LColorizer>& ColorizerTable()
{
    static ValueTable<LColorizer> table;
    return table;
}

bool IsGradient(int32_t type) { return type == LColorizer::kLinearGradient || type == LColorizer::kRadialGradient; }

// -1, 0 or 1 by the packed colours compared as signed words; 0 also for equal packed words
// whose components differ, which then order neither way (reported as 2).
int CompareColors(const ColorF& a, const ColorF& b)
{
    // Signed comparison puts colours with alpha 0x80 and above first: 0xff000000 is negative and
    // so sorts before 0x10ffffff.
    const auto packedA = static_cast<int32_t>(a.ToARGB()), packedB = static_cast<int32_t>(b.ToARGB());
    if (packedA != packedB)
        return packedA < packedB ? -1 : 1;
    return SameColor(a, b) ? 0 : 2;
}

int CompareFloats(float a, float b) { return a < b ? -1 : (b < a ? 1 : 0); }

auto ColorizerAtMost = [](const LColorizer& entry, const LColorizer& key) { return entry.IsAtMost(key); };
auto ColorizerEqual = [](const LColorizer& entry, const LColorizer& key) { return entry.IsEqual(&key); };

} // namespace

bool SameColor(const ColorF& a, const ColorF& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A solid drops its end colour and points, so the shared object does not carry whatever unused
// values its first requester passed.
LColorizer::LColorizer(const WideString& name, int32_t type, const ColorF& color, const ColorF& endColor, float startX,
    float startY, float endX, float endY)
    : m_name(name), m_type(type), m_color(color), m_endColor(type == kSolid ? ColorF{} : endColor),
      m_startX(type == kSolid ? 0 : startX), m_startY(type == kSolid ? 0 : startY), m_endX(type == kSolid ? 0 : endX),
      m_endY(type == kSolid ? 0 : endY)
{
}

ConstRCPtr<LColorizer> LColorizer::GetColorizer(const WideString& name, const ColorF& color, int32_t type,
    const ColorF& endColor, float startX, float startY, float endX, float endY)
{
    if (name.IsEmpty() || IsAnonymousEntryName(name))
        return {};
    RCPtr<LColorizer> candidate(new LColorizer(name, type, color, endColor, startX, startY, endX, endY));
    // A name already filed with other values yields null. An anonymous neighbour of equal values
    // is renamed instead of duplicated, so its existing holders see the new name too.
    return InternNamed(ColorizerTable(), candidate, ColorizerAtMost, ColorizerEqual);
}

ConstRCPtr<LColorizer> LColorizer::GetAnonymousColorizer(const ColorF& color, int32_t type, const ColorF& endColor,
    float startX, float startY, float endX, float endY)
{
    // The empty name sorts before every other name of equal values, so the upper bound lands right
    // at an existing equal entry. The candidate gets its "*" name only if none is found.
    RCPtr<LColorizer> candidate(new LColorizer(WideString(), type, color, endColor, startX, startY, endX, endY));
    return InternAnonymous(ColorizerTable(), candidate, ColorizerAtMost, ColorizerEqual);
}

bool LColorizer::IsEqual(const LColorizer* other) const
{
    if (!other || m_type != other->m_type || !SameColor(m_color, other->m_color))
        return false;
    if (!IsGradient(m_type))
        return true;
    return SameColor(m_endColor, other->m_endColor) && m_startX == other->m_startX && m_startY == other->m_startY
        && m_endX == other->m_endX && m_endY == other->m_endY;
}

bool LColorizer::operator==(const LColorizer* other) const
{
    return other && IsEqual(other) && m_name == other->m_name;
}

bool LColorizer::operator<(const LColorizer* other) const
{
    if (!other)
        return false;
    if (m_type != other->m_type)
        return m_type < other->m_type;
    int order = CompareColors(m_color, other->m_color);
    if (order == 0 && IsGradient(m_type)) {
        order = CompareColors(m_endColor, other->m_endColor);
        // The first difference decides; later points are compared only while order is still 0.
        for (auto [a, b] : {std::pair{m_startX, other->m_startX}, {m_startY, other->m_startY}, {m_endX, other->m_endX},
                 {m_endY, other->m_endY}})
            if (order == 0)
                order = CompareFloats(a, b);
    }
    // The unordered result 2 returns false in both directions, and the names are then not
    // consulted.
    if (order != 0)
        return order < 0;
    return m_name.Compare(other->m_name, true) < 0;
}

bool LColorizer::IsAtMost(const LColorizer& other) const
{
    return (IsEqual(&other) && m_name == other.m_name) || *this < &other;
}

WideString LColorizer::ToString() const
{
    // The table builds anonymous names from this text. Since %f keeps six decimals, gradients
    // differing only beyond that share a name while remaining separate entries.
    WideString text = WideString::Format(u"%d:", m_type) + m_color.ToHexText();
    if (IsGradient(m_type))
        text += WideString(u":") + m_endColor.ToHexText()
            + WideString::Format(u":%f:%f:%f:%f", static_cast<double>(m_startX), static_cast<double>(m_startY),
                static_cast<double>(m_endX), static_cast<double>(m_endY));
    return text;
}

HRESULT LColorizer::ReleaseInternalReferences()
{
    // Removal goes by object identity and does nothing for a candidate that was never filed.
    ColorizerTable().Remove(this);
    return ReportInternalRelease(*this);
}

} // namespace KX
