/*
 * Turns a look entry into rectangles, visual parts and a laid-out label, and answers hit tests and
 * text box questions from them. SetDescriptor caches the entry's effective values, and LayOut
 * derives the rectangles from these, m_size and m_scale. SetSize runs LayOut only when the size
 * changes, so SetDescriptor and SetScale clear m_size first to force it; at size (0, 0) they lay
 * nothing out. TakeEquivalentEntry swaps the descriptor without refreshing the cached values or
 * the layout, so DrawsAsEntry must hold for the entry beforehand.
 */
#include "KXFramework/ControlBase/Looks/Look.h"

#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/LookRounding.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

// Float to int truncated toward zero, saturating (NaN the smallest).
int32_t Truncate(float value)
{
    // The negated test also catches NaN, for which every ordered comparison is false.
    if (!(value >= -2147483648.0f))
        return INT32_MIN;
    // INT32_MAX has no exact float, so the bound is the next power of two. Casting a value outside
    // the int range would be undefined.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// One axis of the text box: the start and end edges on an extent at a scale, in floats.
struct TextEdges {
    float start;
    float end;
};

// Only the absolute offsets are scaled, as the extent is already in scaled pixels. Offsets 4 and
// -4 with relative offsets 0 and 1 put the edges at 6 and 94 for an extent of 100 at scale 1.5.
TextEdges EdgesOf(const TextPlacementAxis& axis, float extent, float scale)
{
    return {static_cast<float>(axis.absOffset0) * scale + extent * axis.relOffset0,
        static_cast<float>(axis.absOffset1) * scale + extent * axis.relOffset1};
}

// The control extent that holds a text extent on an axis; one more scaled pixel is part of it.
int32_t ExtentForText(const TextPlacementAxis& axis, float textExtent, float scale)
{
    // Solves the edges of EdgesOf for the extent. With offsets 4 and -4, relative offsets 0 and 1
    // and scale 1.5, a text of 80 needs 80 + 6 + 6 + 1.5 = 93.5, rounded up to 94.
    const float extent = textExtent / (axis.relOffset1 - axis.relOffset0) + static_cast<float>(axis.absOffset0) * scale
                         - static_cast<float>(axis.absOffset1) * scale + scale;
    return Truncate(static_cast<float>(std::ceil(static_cast<double>(extent))));
}

ConstRCPtr<LVisualPart> VisualPartOf(const LDockedPart* part)
{
    return part && part->GetPart() ? part->GetPart()->GetVisualPart() : ConstRCPtr<LVisualPart>();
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

// The order matters: TakeText reads the text descriptor stored just before it, and both arrays
// need their new count before the layout writes into them by index.
int32_t LLook::SetDescriptor(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap)
{
    m_descriptor = descriptor;
    m_clientPart = descriptor ? descriptor->GetEffectiveClientPart() : ConstRCPtr<LDockedPart>();
    m_nonClientList = descriptor ? descriptor->GetEffectiveNonClientList() : ConstRCPtr<LNonClientList>();
    m_textDescriptor = descriptor ? descriptor->GetEffectiveText() : ConstRCPtr<LLookTextDescriptor>();
    m_textPart = ConstRCPtr<LVisualPart>();
    TakeText(wrap);
    m_clientVisualPart = VisualPartOf(m_clientPart.Get());
    const uint32_t partCount = m_nonClientList ? m_nonClientList->GetCount() : 0;
    m_partRects.SetCount(partCount);
    m_parts.SetCount(partCount);
    // Clearing the size makes SetSize see a change even though the control keeps its size.
    const PointT<int32_t> size = m_size;
    m_size = {0, 0};
    SetSize(size.x, size.y);
    return 0;
}

bool LLook::DrawsAsEntry(const LLookDescriptor* descriptor) const
{
    if (!descriptor)
        return !m_descriptor;
    // The effective values as LLookDescriptor gives them, compared without taking references.
    const LLookDescriptorBase* content = descriptor->GetContent().Get();
    const LDockedPart* clientPart = descriptor->GetClientPartOverride().Get();
    if (!clientPart && content)
        clientPart = content->GetClientPart().Get();
    const LNonClientList* list = descriptor->GetNonClientListOverride().Get();
    // The shared empty list stands for an override to no list at all. It is mapped to null, as
    // GetEffectiveNonClientList does, so it matches a look without a list instead of falling back
    // to the content's list. The text below follows the same pattern.
    if (list == EmptyNonClientList().Get())
        list = nullptr;
    else if (!list && content)
        list = content->GetNonClientList().Get();
    const LLookTextDescriptor* text = descriptor->GetTextOverride().Get();
    if (text == NoLookTextDescriptor().Get())
        text = nullptr;
    else if (!text && content)
        text = content->GetText().Get();
    // The comparison is by identity: equal contents in different objects do not match.
    return clientPart == m_clientPart.Get() && list == m_nonClientList.Get() && text == m_textDescriptor.Get();
}

void LLook::TakeEquivalentEntry(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap)
{
    m_descriptor = descriptor;
    // This takes back a part given through SetClientVisualPart. m_clientPart itself is still
    // right, as the entry has the same one.
    m_clientVisualPart = VisualPartOf(m_clientPart.Get());
    m_overlayPart = ConstRCPtr<LVisualPart>();
    m_overlayReplacesClient = false;
    m_stencil = ConstRCPtr<LStencil>();
    m_region.Clear();
    if (m_text)
        m_text->SetWrap(wrap);
}

// A look that already has a text keeps its default colour when its entry changes.
void LLook::TakeText(bool wrap)
{
    const LLookTextDescriptor* text = m_textDescriptor.Get();
    // Dropping the text object loses its string and font as well. A later entry with text begins
    // with a new object that has no font yet.
    if (!text) {
        m_text = RCPtr<LFontText>();
        return;
    }
    m_textPart = text->GetTextPart() ? text->GetTextPart()->GetVisualPart() : ConstRCPtr<LVisualPart>();
    if (!m_text) {
        // The colour is taken from the text part at its corner, or is opaque black when there is
        // no part.
        const uint32_t color = m_textPart ? m_textPart->GetColorAtPoint(0, 0) : 0xFF000000u;
        m_text = LFontText::Create(WideString(), ConstRCPtr<LFont>(), color);
    }
    m_text->SetWrap(wrap);
    m_text->SetXAlignment(text->GetPlacement().x.alignment);
    m_text->SetYAlignment(text->GetPlacement().y.alignment);
}

bool LLook::SetSize(int32_t width, int32_t height)
{
    if (width == m_size.x && height == m_size.y)
        return true;
    m_size = {width, height};
    LayOut();
    return true;
}

void LLook::LayOut()
{
    LayOutClientRect();
    LayOutNonClientParts();
    LayOutText();
    m_layoutClientRect = m_clientRect;
    m_stencil = ConstRCPtr<LStencil>();
}

// Unlike the non-client rectangles, the client rectangle always lies inside the control.
void LLook::LayOutClientRect()
{
    const DockedPartPlacement offsets = m_clientPart ? m_clientPart->GetPlacement() : DockedPartPlacement();
    const int32_t w = m_size.x, h = m_size.y;
    // The inner max keeps the upper bound of clamp from falling below the lower one for a negative
    // size, which would be undefined.
    const int32_t x = std::clamp(LookRounding::Scale(offsets.offsetLeft, m_scale), 0, std::max(w, 0));
    const int32_t y = std::clamp(LookRounding::Scale(offsets.offsetTop, m_scale), 0, std::max(h, 0));
    // The right offset is counted from the right edge: width 100 with scaled offsets 6 and -6
    // gives x 6 and width 88. The sum is made in 64 bits so that large offsets cannot overflow
    // before the clamp.
    const int64_t width = int64_t(w) + LookRounding::Scale(offsets.offsetRight, m_scale) - x;
    const int64_t height = int64_t(h) + LookRounding::Scale(offsets.offsetBottom, m_scale) - y;
    m_clientRect = {x, y, static_cast<int32_t>(std::clamp<int64_t>(width, 0, std::max(w - x, 0))),
        static_cast<int32_t>(std::clamp<int64_t>(height, 0, std::max(h - y, 0)))};
}

void LLook::LayOutNonClientParts()
{
    // List, rectangles and visual parts share one index, on which GetColorAtPoint relies. A null
    // entry keeps its place with an empty rectangle and no visual part.
    const uint32_t count = m_nonClientList ? std::min(m_nonClientList->GetCount(), m_partRects.GetCount()) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const LDockedPart* part = m_nonClientList->GetPart(i).Get();
        const DockedPartRect rect = part ? part->GetPlacementRect(m_size.x, m_size.y, m_scale) : DockedPartRect();
        *m_partRects.GetAt(i) = {rect.x, rect.y, rect.width, rect.height};
        *m_parts.GetAt(i) = VisualPartOf(part);
    }
}

void LLook::LayOutText()
{
    if (!m_text)
        return;
    const RectT<float> box = GetTextRect(static_cast<float>(m_size.x), static_cast<float>(m_size.y));
    // The box size is rounded but its origin is truncated toward zero, so an origin of 6.7 becomes
    // 6 and one of -0.5 becomes 0.
    m_text->SetBoxSize(LookRounding::Round(box.width), LookRounding::Round(box.height));
    m_textOrigin = {Truncate(box.x), Truncate(box.y)};
}

// A layout follows from the size and the scale alone, and the text keeps its measured lines only
// while its box stays the same, so the layout SetScale makes at the old size is not needed when
// a new size follows.
void LLook::SetScaleAndSize(float scale, int32_t width, int32_t height)
{
    // True exactly when SetScale would have laid out. In that case LayOut is called directly,
    // because SetSize would return early for an unchanged size and leave rectangles of the old
    // scale.
    const bool relaid = scale != m_scale && (m_size.x != 0 || m_size.y != 0);
    m_scale = scale;
    if (!relaid) {
        SetSize(width, height);
        return;
    }
    m_size = {width, height};
    LayOut();
}

int32_t LLook::SetScale(float scale)
{
    if (scale == m_scale)
        return 1;
    m_scale = scale;
    const PointT<int32_t> size = m_size;
    m_size = {0, 0};
    if (size.x != 0 || size.y != 0)
        SetSize(size.x, size.y);
    return 0;
}

int32_t LLook::SetClientVisualPart(const ConstRCPtr<LVisualPart>& part)
{
    // Parts are compared by identity. No layout follows a change, since the client rectangle comes
    // from the docked part and not from the visual part.
    if (part.Get() == m_clientVisualPart.Get())
        return 1;
    m_clientVisualPart = part;
    return 0;
}

int32_t LLook::SetTextPart(const ConstRCPtr<LVisualPart>& part)
{
    if (part.Get() == m_textPart.Get())
        return 1;
    m_textPart = part;
    // A null part is stored too, but the text then keeps the colour it had.
    if (m_text && part)
        m_text->SetDefaultColor(part->GetColorAtPoint(0, 0));
    return 0;
}

// Bitmap parts are interned, so a bitmap given again finds the part it made before.
int32_t LLook::SetBitmap(const ConstRCPtr<LBitmap>& bitmap, bool tile)
{
    const ConstRCPtr<LVisualPartDescriptor> part = LVisualPartDescriptor::GetAnonymousBitmapPart(
        bitmap, tile ? ResizeType::Tile : ResizeType::Stretch, 1.0f, ImageReference());
    return SetClientVisualPart(part ? part->GetVisualPart() : ConstRCPtr<LVisualPart>());
}

bool LLook::SetFont(const ConstRCPtr<LFont>& font) { return m_text ? m_text->SetFont(font) : true; }

bool LLook::SetText(const WideString& text) { return m_text ? m_text->SetText(text) : true; }

// --- hit testing and text boxes --------------------------------------------------------------

uint32_t LLook::GetColorAtPoint(PointT<int32_t> point) const
{
    const auto alphaOf = [](uint32_t color) { return color >> 24; };
    const auto askPart = [&point](const LVisualPart& part, const RectT<int32_t>& rect) {
        return part.GetColorAtPoint(static_cast<float>(point.x - rect.x), static_cast<float>(point.y - rect.y),
            static_cast<float>(rect.width), static_cast<float>(rect.height));
    };
    // The start value has alpha 0 and so counts as a miss. Any alpha above 0 ends the search, so a
    // half-transparent 0x80FF0000 is a hit, while a part answering with alpha 0 lets the next one
    // be asked.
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

RectT<float> LLook::GetTextRect(float width, float height) const
{
    const LLookTextDescriptor* text = m_textDescriptor.Get();
    if (!text)
        return {};
    const TextEdges x = EdgesOf(text->GetPlacement().x, width, m_scale);
    const TextEdges y = EdgesOf(text->GetPlacement().y, height, m_scale);
    return {x.start, y.start, x.end - x.start, y.end - y.start};
}

int32_t LLook::GetWidthForTextWidth(float textWidth) const
{
    const LLookTextDescriptor* text = m_textDescriptor.Get();
    return text ? ExtentForText(text->GetPlacement().x, textWidth, m_scale) : 0;
}

int32_t LLook::GetHeightForTextHeight(float textHeight) const
{
    const LLookTextDescriptor* text = m_textDescriptor.Get();
    return text ? ExtentForText(text->GetPlacement().y, textHeight, m_scale) : 0;
}

} // namespace KX
