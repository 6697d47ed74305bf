/*
 * Turns a look descriptor, a size and a scale into rectangles, visual parts and a text object, and
 * answers questions about colours and text extents. SetDescriptor takes over the parts and the
 * text, then goes through SetSize, which lays out the client rectangle, the docked parts and the
 * text from m_size and m_scale. SetDescriptor and SetScale first set m_size to zero, because
 * SetSize skips a size it already has. A null descriptor is accepted and leaves the look without a
 * text or a client visual part.
 */
#include "KXFramework/ControlBase/Look.h"

#include "KXFramework/ControlBase/LookDescriptor.h"
#include "KXFramework/ControlBase/LookParts.h"
#include "KXFramework/ControlBase/LookRounding.h"
#include "KXFramework/ControlBase/LookTextDescriptor.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// Float to int truncated toward zero, saturating (NaN the smallest).
int32_t Truncate(float value)
{
    // The negated comparison also catches NaN, which compares false with everything. Both range
    // tests come before the cast because converting a float outside the int32_t range is
    // undefined.
    if (!(value >= -2147483648.0f))
        return INT32_MIN;
    // The bound is 2^31 because INT32_MAX has no exact float form.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// One axis of the text box: the start and end edges on an extent at a scale, in floats.
struct TextEdges {
    float start;
    float end;
};

TextEdges EdgesOf(const TextPlacementAxis& axis, float extent, float scale)
{
    // Absolute offsets grow with the scale, relative ones with the extent. Offsets of 4 and -4
    // with relative 0 and 1, on an extent of 100 at scale 2, give the edges 8 and 92.
    return {static_cast<float>(axis.absOffset0) * scale + extent * axis.relOffset0,
        static_cast<float>(axis.absOffset1) * scale + extent * axis.relOffset1};
}

// The control extent that holds a text extent on an axis; one more scaled pixel is part of it.
int32_t ExtentForText(const TextPlacementAxis& axis, float textExtent, float scale)
{
    // With offsets 4 and -4, relative 0 and 1 and scale 2, a text extent of 84 gives 84 + 8 + 8 +
    // 2 = 102.
    const float extent = textExtent / (axis.relOffset1 - axis.relOffset0) + static_cast<float>(axis.absOffset0) * scale
                         - static_cast<float>(axis.absOffset1) * scale + scale;
    return Truncate(static_cast<float>(std::ceil(static_cast<double>(extent))));
}

} // namespace

LLook::LLook() = default;
LLook::~LLook() = default;

RCPtr<LLook> LLook::Create(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap)
{
    RCPtr<LLook> look(new LLook());
    look->SetDescriptor(descriptor, wrap);
    return look;
}

int32_t LLook::SetDescriptor(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap)
{
    // Must be set before SetSize below, since the layout steps read the descriptor from the
    // member.
    m_descriptor = descriptor;
    // Cleared here because TakeText leaves it alone when there is no text.
    m_textPart = ConstRCPtr<LVisualPart>();
    TakeText(descriptor ? LookParts::GetText(*descriptor) : nullptr, wrap);
    const LDockedPart* clientPart = descriptor ? LookParts::GetClientPart(*descriptor) : nullptr;
    m_clientVisualPart = clientPart ? LookParts::GetVisualPart(*clientPart) : ConstRCPtr<LVisualPart>();
    const uint32_t partCount = LookParts::GetDockedPartCount(descriptor ? LookParts::GetNonClientList(*descriptor) : nullptr);
    // Both arrays get the same length, as one index serves for a part and its rectangle;
    // LayOutNonClientParts fills them.
    m_partRects.SetCount(partCount);
    m_parts.SetCount(partCount);
    const PointT<int32_t> size = m_size;
    // Forces a new layout at the unchanged size. A look still at 0 by 0 is laid out when it first
    // gets another size.
    m_size = {0, 0};
    SetSize(size.x, size.y);
    return 0;
}

// A look that already has a text keeps its default colour when its entry changes.
void LLook::TakeText(const LLookTextDescriptor* text, bool wrap)
{
    if (!text) {
        m_text = RCPtr<LFontText>();
        return;
    }
    m_textPart = LookParts::GetTextVisualPart(*text);
    if (!m_text) {
        // The colour comes from the text's visual part at its origin, or is opaque black without
        // one.
        const uint32_t color = m_textPart ? m_textPart->GetColorAtPoint(0, 0) : 0xFF000000u;
        m_text = LFontText::Create(WideString(), ConstRCPtr<LFont>(), color);
    }
    // Wrapping and alignment belong to the descriptor, so they are set on a kept text object too.
    m_text->SetWrap(wrap);
    m_text->SetXAlignment(text->GetPlacement().x.alignment);
    m_text->SetYAlignment(text->GetPlacement().y.alignment);
}

bool LLook::SetSize(int32_t width, int32_t height)
{
    if (width == m_size.x && height == m_size.y)
        return true;
    // Stored before the layout steps, which all read m_size.
    m_size = {width, height};
    LayOutClientRect();
    LayOutNonClientParts();
    LayOutText();
    m_layoutClientRect = m_clientRect;
    // The stencil held so far belongs to the old layout.
    m_stencil = ConstRCPtr<LStencil>();
    return true;
}

// Unlike the non-client rectangles, the client rectangle always lies inside the control.
void LLook::LayOutClientRect()
{
    const LDockedPart* clientPart = m_descriptor ? LookParts::GetClientPart(*m_descriptor) : nullptr;
    const LookParts::ClientOffsets offsets = clientPart ? LookParts::GetClientOffsets(*clientPart) : LookParts::ClientOffsets{};
    const int32_t w = m_size.x, h = m_size.y;
    // The upper limit is kept at 0 or more, because std::clamp needs its limits in order even for
    // a negative size.
    const int32_t x = std::clamp(LookRounding::Scale(offsets.left, m_scale), 0, std::max(w, 0));
    const int32_t y = std::clamp(LookRounding::Scale(offsets.top, m_scale), 0, std::max(h, 0));
    // The right and bottom offsets count from the far edges: a width of 100 with scaled offsets 10
    // and -10 gives x 10 and width 80. The sum is 64-bit so that a large offset cannot overflow
    // before the clamp.
    const int64_t width = int64_t(w) + LookRounding::Scale(offsets.right, m_scale) - x;
    const int64_t height = int64_t(h) + LookRounding::Scale(offsets.bottom, m_scale) - y;
    m_clientRect = {x, y, static_cast<int32_t>(std::clamp<int64_t>(width, 0, std::max(w - x, 0))),
        static_cast<int32_t>(std::clamp<int64_t>(height, 0, std::max(h - y, 0)))};
}

void LLook::LayOutNonClientParts()
{
    const LNonClientList* list = m_descriptor ? LookParts::GetNonClientList(*m_descriptor) : nullptr;
    // The list may be null and is dereferenced only inside the loop, so this relies on a count of
    // 0 for a null list.
    const uint32_t count = std::min(LookParts::GetDockedPartCount(list), m_partRects.GetCount());
    for (uint32_t i = 0; i < count; ++i) {
        const LDockedPart& part = LookParts::GetDockedPart(*list, i);
        *m_partRects.GetAt(i) = LookParts::GetPlacementRect(part, m_size.x, m_size.y, m_scale);
        *m_parts.GetAt(i) = LookParts::GetVisualPart(part);
    }
}

void LLook::LayOutText()
{
    if (!m_text)
        return;
    const RectT<float> box = GetTextRect(static_cast<float>(m_size.x), static_cast<float>(m_size.y));
    m_text->SetBoxSize(LookRounding::Round(box.width), LookRounding::Round(box.height));
    // The origin drops its fraction toward zero while the box size is rounded: an x of 8.7 becomes
    // 8.
    m_textOrigin = {Truncate(box.x), Truncate(box.y)};
}

int32_t LLook::SetScale(float scale)
{
    // Returns 1 for an unchanged scale and 0 after a change.
    if (scale == m_scale)
        return 1;
    m_scale = scale;
    const PointT<int32_t> size = m_size;
    m_size = {0, 0};
    // A look without a size only stores the scale; its first SetSize will use it.
    if (size.x != 0 || size.y != 0)
        SetSize(size.x, size.y);
    return 0;
}

// Without a text the font is dropped and the call still succeeds; a text object made later starts
// with no font and an empty string.
bool LLook::SetFont(const ConstRCPtr<LFont>& font) { return m_text ? m_text->SetFont(font) : true; }

bool LLook::SetText(const WideString& text) { return m_text ? m_text->SetText(text) : true; }

// --- hit testing and text boxes --------------------------------------------------------------

uint32_t LLook::GetColorAtPoint(PointT<int32_t> point) const
{
    const auto alphaOf = [](uint32_t color) { return color >> 24; };
    // Parts are asked in their own coordinates: point (15, 7) on a rectangle at (10, 5) becomes
    // (5, 2). The point is not tested against the rectangle here.
    const auto askPart = [&point](const LVisualPart& part, const RectT<int32_t>& rect) {
        return part.GetColorAtPoint(static_cast<float>(point.x - rect.x), static_cast<float>(point.y - rect.y),
            static_cast<float>(rect.width), static_cast<float>(rect.height));
    };
    // Transparent white, the answer when no part is asked. The search goes through the docked
    // parts in list order, then the overlay, then the client part, and stops at the first alpha
    // above 0, even a partial one.
    uint32_t color = 0x00FFFFFFu;
    for (uint32_t i = 0; i < m_parts.GetCount() && alphaOf(color) == 0; ++i)
        if (const ConstRCPtr<LVisualPart>& part = *m_parts.GetAt(i))
            color = askPart(*part, *m_partRects.GetAt(i));
    if (alphaOf(color) == 0 && m_overlayPart)
        color = askPart(*m_overlayPart, m_clientRect);
    if (alphaOf(color) == 0 && m_clientVisualPart)
        color = askPart(*m_clientVisualPart, m_clientRect);
    return color;
}

// Takes the extent as arguments instead of m_size, so other sizes can be tried, but uses the
// look's own scale. Edges that cross give a negative width or height.
RectT<float> LLook::GetTextRect(float width, float height) const
{
    const LLookTextDescriptor* text = m_descriptor ? LookParts::GetText(*m_descriptor) : nullptr;
    if (!text)
        return {};
    const TextEdges x = EdgesOf(text->GetPlacement().x, width, m_scale);
    const TextEdges y = EdgesOf(text->GetPlacement().y, height, m_scale);
    return {x.start, y.start, x.end - x.start, y.end - y.start};
}

// Needs only the descriptor and the scale, so it can be asked before the look has a size; 0
// without a text.
int32_t LLook::GetWidthForTextWidth(float textWidth) const
{
    const LLookTextDescriptor* text = m_descriptor ? LookParts::GetText(*m_descriptor) : nullptr;
    return text ? ExtentForText(text->GetPlacement().x, textWidth, m_scale) : 0;
}

int32_t LLook::GetHeightForTextHeight(float textHeight) const
{
    const LLookTextDescriptor* text = m_descriptor ? LookParts::GetText(*m_descriptor) : nullptr;
    return text ? ExtentForText(text->GetPlacement().y, textHeight, m_scale) : 0;
}

} // namespace KX
