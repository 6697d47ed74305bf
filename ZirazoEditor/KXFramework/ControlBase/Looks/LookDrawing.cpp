// Drawing a look: each part only inside the dirty rectangles that meet it, one pushed state per
// rectangle and part.
#include "KXFramework/ControlBase/Looks/Look.h"

#include "KXFramework/ControlBase/Regions/DirtyRectReach.h"
#include "KXFramework/ControlBase/Looks/LookRounding.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#define KX_LOOK_PATH "ZirazoEditor/KXFramework/ControlBase/Look"

namespace KX {

namespace {

bool IsEmpty(const RectT<double>& rect) { return rect.width <= kEmptyExtent || rect.height <= kEmptyExtent; }

PointT<double> OriginOf(const LRenderer& renderer)
{
    const LRenderContextInfo* context = renderer.GetCurrentContext();
    return context ? context->state.origin : PointT<double>{};
}

// The clip is relative to the origin, as the control's own coordinates are.
RectT<double> ClipOf(const LRenderer& renderer)
{
    const LRenderContextInfo* context = renderer.GetCurrentContext();
    return context ? context->state.clip : RenderState().clip;
}

// A dirty rectangle in control coordinates cut to the target; empty when it misses the target or
// the renderer's clip.
RectT<double> DirtyPartOf(const PixelRect& dirty, PointT<double> origin, const RectT<double>& target, const RectT<double>& clip)
{
    const RectT<double> rect{dirty.left - origin.x, dirty.top - origin.y, double(dirty.right) - dirty.left,
        double(dirty.bottom) - dirty.top};
    const RectT<double> cut = IntersectRects(rect, target);
    if (IsEmpty(cut) || IsEmpty(IntersectRects(cut, clip)))
        return {};
    return cut;
}

// Calls draw(cut) for every rectangle of the list that meets the target, inside a pushed state
// whose origin is the target's corner.
template <class Draw>
void ForEachDirtyPart(LRenderer& renderer, const RectList& rectangles, const RectT<double>& target,
    const ConstRCPtr<LStencil>& stencil, Draw draw)
{
    const PointT<double> origin = OriginOf(renderer);
    const RectT<double> clip = ClipOf(renderer);
    const DirtyRectReach reach(origin, target);
    for (const RectList::Node* node = rectangles.GetFirst(); node; node = node->next) {
        if (reach.Misses(node->rect))
            continue;
        const RectT<double> cut = DirtyPartOf(node->rect, origin, target, clip);
        if (IsEmpty(cut))
            continue;
        renderer.PushClipStencil(target, cut, stencil, true);
        draw(cut);
        renderer.PopClip();
    }
}

ColorF ToColor(uint32_t argb) { return ColorF().SetARGB(argb); }

// A text foreground part must be a solid colour; false when it has none (nothing is drawn).
bool CheckTextPart(const LVisualPart* part)
{
    const LVisualPartDescriptor* descriptor = part ? part->GetDescriptor().Get() : nullptr;
    if (!descriptor)
        return false;
    if (descriptor->GetBitmap() || !descriptor->GetImage().fileName.IsEmpty())
        ThrowDomainError("Domain Error : Bitmap fill for text foreground part not yet implemented."
            KX_ERROR_TAIL("KX::LLook::DrawLabelText", KX_LOOK_PATH));
    const ConstRCPtr<LColorizer>& colorizer = descriptor->GetColorizer();
    if (colorizer && colorizer->GetType() != LColorizer::kSolid)
        ThrowDomainError("Domain Error : Gradient fill for text foreground part not yet implemented."
            KX_ERROR_TAIL("KX::LLook::DrawLabelText", KX_LOOK_PATH));
    return static_cast<bool>(colorizer);
}

void DrawLines(LRenderer& renderer, LFontText& text, int32_t lineCount, PointT<double> textOffset)
{
    const PointT<float> offset = ToFloatPoint(textOffset);
    for (int32_t j = 0; j < lineCount; ++j) {
        const LFontText::ParsedLine& line = text.GetLine(j);
        const float dx = line.x - offset.x, dy = line.y - offset.y;
        for (uint32_t r = 0; r < line.runs.GetCount(); ++r) {
            const LFontText::FontAtIndex& run = *line.runs.GetAt(r);
            if (run.length <= 0)
                continue;
            renderer.DrawText(line.text.Mid(run.start, static_cast<uint32_t>(run.length)), run.font,
                {LookRounding::Round(run.x + dx), LookRounding::Round(dy)}, ToColor(run.color));
        }
    }
}

} // namespace

// Within a region the dirty list is cut to it (moved to the renderer's absolute coordinates).
const RectList& LLook::RectanglesToWalk(LRenderer& renderer, const RectList& dirty, RectList& limited) const
{
    if (m_region.IsEmpty())
        return dirty;
    const PointT<int32_t> origin = OriginOf(renderer).Round();
    limited.AppendCopy(m_region);
    limited.Offset(origin.x, origin.y);
    limited.IntersectWith(dirty);
    limited.SortByTop();
    return limited;
}

int32_t LLook::DrawClientPart(LRenderer& renderer, const RectList& dirty)
{
    RectList limited;
    const RectList& rectangles = RectanglesToWalk(renderer, dirty, limited);
    const RectT<float> size{0, 0, LookRounding::ToFloat(m_clientRect.width), LookRounding::ToFloat(m_clientRect.height)};
    const bool drawClient = m_clientVisualPart && !(m_overlayPart && m_overlayReplacesClient);
    int32_t result = 0;
    ForEachDirtyPart(renderer, rectangles, m_clientRect.ToDouble(), m_stencil, [&](const RectT<double>&) {
        if (drawClient && m_clientVisualPart->Draw(renderer, size.width, size.height) != 0)
            result = 1;
        if (m_overlayPart && m_overlayPart->Draw(renderer, size.width, size.height) != 0)
            result = 1;
    });
    return result;
}

// Each part is drawn in all its rectangles before the next, so later parts cover earlier ones.
int32_t LLook::DrawNonClientParts(LRenderer& renderer, const RectList& dirty)
{
    RectList limited;
    const RectList& rectangles = RectanglesToWalk(renderer, dirty, limited);
    int32_t result = 0;
    for (uint32_t i = 0; i < m_parts.GetCount(); ++i) {
        const LVisualPart* part = m_parts.GetAt(i)->Get();
        const RectT<int32_t>& rect = *m_partRects.GetAt(i);
        if (!part)
            continue;
        ForEachDirtyPart(renderer, rectangles, rect.ToDouble(), ConstRCPtr<LStencil>(), [&](const RectT<double>&) {
            if (part->Draw(renderer, LookRounding::ToFloat(rect.width), LookRounding::ToFloat(rect.height)) != 0)
                result = 1;
        });
    }
    return result;
}

int32_t LLook::DrawLabelText(LRenderer& renderer, const RectList& dirty, PointT<double> textOffset)
{
    if (!m_text)
        return 1;
    RectList limited;
    const RectList& rectangles = RectanglesToWalk(renderer, dirty, limited);
    const RectT<double> textBox{double(m_textOrigin.x), double(m_textOrigin.y),
        double(LookRounding::Round(m_text->GetBoxWidth())), double(LookRounding::Round(m_text->GetBoxHeight()))};
    const RectT<double> control{0.0, 0.0, double(m_size.x), double(m_size.y)};
    const PointT<double> origin = OriginOf(renderer);
    const RectT<double> clip = ClipOf(renderer);
    int32_t lineCount = -1;
    const DirtyRectReach reach(origin, textBox);
    for (const RectList::Node* node = rectangles.GetFirst(); node; node = node->next) {
        if (reach.Misses(node->rect))
            continue;
        const RectT<double> cut = DirtyPartOf(node->rect, origin, textBox, clip);
        if (IsEmpty(cut))
            continue;
        // Checked before the push, so a refused part leaves the renderer's states as they were.
        const bool drawable = CheckTextPart(m_textPart.Get());
        renderer.PushClipStencil(control, cut, m_stencil, true);
        if (drawable) {
            renderer.PushClipStencil(textBox, textBox, ConstRCPtr<LStencil>(), true);
            if (lineCount < 0)
                lineCount = m_text->GetLineCount();
            DrawLines(renderer, *m_text, lineCount, textOffset);
            renderer.PopClip();
        }
        renderer.PopClip();
    }
    return 0;
}

} // namespace KX
