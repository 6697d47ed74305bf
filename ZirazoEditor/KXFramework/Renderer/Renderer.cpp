/*
 * Builds the renderer for a type code and runs the state algebra that the concrete renderers
 * share. RenderStart puts a context on a stack, the top entry is the current one, and RenderFinish
 * takes it off, so frames nest last in, first out. Saved states belong to the context, not to the
 * renderer: a push copies the state aside before it is changed, and PopClip puts the copy back.
 * The clip is stored relative to the origin, so moving the origin while the clip stays put on the
 * window means subtracting the same amount from the clip.
 */
#include "KXFramework/Renderer/Renderer.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Renderer/D3D9Renderer.h"
#include "KXFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "KXFramework/Renderer/OpenGL/GLGlyphRenderer.h"
#include "KXFramework/Renderer/OpenGL/GLRenderer.h"

#include <algorithm>

namespace KX {

namespace {

// The error texts name the source position that the framework's reports have always carried.
constexpr const char kUnknownType[] =
    "Domain Error : KX::LRenderer::Create : ZirazoEditor/KXFramework/Renderer/Renderer : Line 129";
constexpr const char kNullContext[] =
    "Runtime Error : Render context is NULL : KX::LRenderer::RenderStart : ZirazoEditor/KXFramework/Renderer/Renderer : Line 232";
constexpr const char kReenteredContext[] =
    "Runtime Error : Render context reentered. : KX::LRenderer::RenderStart : ZirazoEditor/KXFramework/Renderer/Renderer : Line 238";
constexpr const char kMismatchedFinish[] =
    "Runtime Error : RenderFinish context does not match RenderStart context : KX::LRenderer::RenderFinish"
    " : ZirazoEditor/KXFramework/Renderer/Renderer : Line 251";
constexpr const char kUnknownFlavor[] =
    "Runtime Error : Unknown PushClip flavor : KX::CAutoClip::CAutoClip : ZirazoEditor/KXFramework/Renderer/Renderer : Line 405";

PointT<double> Difference(const PointT<double>& to, const PointT<double>& from)
{
    return {to.x - from.x, to.y - from.y};
}

} // namespace

HRESULT LRenderer::Create(RCPtr<LRenderer>& renderer, int32_t type, const RectT<int32_t>&, NativeWindowHandle window)
{
    switch (static_cast<RendererType>(type)) {
    // The glyph renderer goes into the font renderer and that into the OpenGL renderer, hence the
    // order. Only this type is given the window.
    case RendererType::OpenGL: {
        const ConstRCPtr<LGlyphProcessor> glyphs(new LGLGlyphRenderer());
        const RCPtr<LFontRenderer> fonts(new LFreetypeFontRenderer(glyphs));
        renderer = RCPtr<LRenderer>(new LGLRenderer(fonts, window));
        return S_OK;
    }
    case RendererType::GdiPlus:
        renderer = RCPtr<LRenderer>(new LGDIRenderer());
        return S_OK;
    case RendererType::Direct3D9:
        renderer = RCPtr<LRenderer>(new LD3D9Renderer());
        return S_OK;
    }
    // Codes outside the enum match no case and arrive here, with the caller's renderer pointer
    // still unchanged.
    ThrowDomainError(kUnknownType);
}

HRESULT LRenderer::SetViewport(const RectT<int32_t>& viewport)
{
    if (LRenderContextInfo* context = CurrentContext())
        context->viewport = viewport;
    return S_OK;
}

HRESULT LRenderer::SetStencil(const ConstRCPtr<LStencil>& stencil)
{
    if (RenderState* state = CurrentState())
        state->stencil = stencil;
    return S_OK;
}

HRESULT LRenderer::RenderStart(const ConstRCPtr<LRenderContextInfo>& context)
{
    if (!context)
        ThrowRuntimeError(kNullContext);
    // Different contexts may nest, but one context has a single state and a single list of saved
    // states, which two running frames would both change.
    if (IsOnStack(context.Get()))
        ThrowRuntimeError(kReenteredContext);
    m_contexts.push_back(context);
    return S_OK;
}

HRESULT LRenderer::RenderFinish(const ConstRCPtr<LRenderContextInfo>& context)
{
    // RenderStart refuses null, so no entry is null and a null context passed here throws too.
    if (m_contexts.empty() || m_contexts.back().Get() != context.Get())
        ThrowRuntimeError(kMismatchedFinish);
    m_contexts.pop_back();
    return S_OK;
}

void LRenderer::FillAndFrameRect(const RectT<int32_t>& rect, const ColorF& fill, const ColorF& frame, float lineWidth)
{
    // The fill comes first so that the frame is drawn over its edges.
    if (fill.a > 0.0f)
        FillRect(rect, fill, true);
    if (frame.a > 0.0f)
        FrameRect(rect, frame, lineWidth);
}

void LRenderer::PushOffset(const PointT<double>& offset)
{
    LRenderContextInfo* context = CurrentContext();
    // Returning without a save stays balanced: the matching PopClip finds the same empty list and
    // does nothing either.
    if (!context || context->savedStates.empty())
        return;
    PushClip();
    const PointT<double> rounded = RoundPixels(offset);
    Translate(rounded);
    // With the origin at 100, clip.x 0 and an offset of 2.5, the offset rounds to 3: the origin
    // becomes 103 and clip.x -3, so the left edge is still at 100 on the window.
    context->state.clip.x -= rounded.x;
    context->state.clip.y -= rounded.y;
}

void LRenderer::PushClipStencil(const RectT<double>& bounds, const RectT<double>& clip, const ConstRCPtr<LStencil>& stencil, bool relative)
{
    LRenderContextInfo* context = CurrentContext();
    if (!context)
        return;
    const PointT<double> origin = context->state.origin;
    // Translate adds to the origin, so window bounds must first become a distance from it:
    // bounds.x 120 with the origin at 100 gives a move of 20. Relative bounds are such a distance
    // already.
    const PointT<double> translation =
        RoundPixels(relative ? PointT<double>{bounds.x, bounds.y} : Difference({bounds.x, bounds.y}, origin));
    PushClip();
    // Relative example: bounds and clip {10, 20, 100, 50} under a current clip {0, 0, 60, 60} meet
    // in {10, 20, 50, 40}, still measured from the old origin. After the move below it reads {0,
    // 0, 50, 40}. A clip that is not relative gets no such shift, so it counts from the new
    // origin.
    const RectT<double> newClip = relative ? IntersectRects(IntersectRects(bounds, clip), context->state.clip) : clip;
    SetClipRect(SnapRect(newClip));
    Translate(translation);
    if (relative) {
        context->state.clip.x -= translation.x;
        context->state.clip.y -= translation.y;
    }
    if (stencil)
        StoreStencil(context->state, stencil);
}

// A state that already has a stencil gets a fresh one of the same size, so the stencil of the
// saved state is never shared with the pushed one.
void LRenderer::StoreStencil(RenderState& state, const ConstRCPtr<LStencil>& stencil)
{
    if (state.stencilSet) {
        const LStencil::Size size = stencil->GetSize();
        SetStencil(ConstRCPtr<LStencil>(new LStencil(size.width, size.height)));
        return;
    }
    SetStencil(stencil);
    state.stencilSet = true;
}

// The current state goes on unchanged. The copy shares the stencil object with it, which is why
// StoreStencil replaces a stencil rather than reusing it.
void LRenderer::PushClip()
{
    if (LRenderContextInfo* context = CurrentContext())
        context->savedStates.push_back(context->state);
}

void LRenderer::PopClip()
{
    LRenderContextInfo* context = CurrentContext();
    if (!context || context->savedStates.empty())
        return;
    // Restored from its place on the stack, which the renderers' state operations leave alone:
    // every control of a paint pops a few states, and a copy of each would cost more than the rest.
    const RenderState& saved = context->savedStates.back();
    // Origin and clip go back through the virtual operations, so a renderer that overrides them
    // sees the restore as it saw the push. An origin that went from 10 to 25 is moved by -15.
    Translate(Difference(saved.origin, context->state.origin));
    // The difference can lose the last bit of a fractional origin; the saved one is exact.
    context->state.origin = saved.origin;
    context->state.opacity = saved.opacity;
    SetClipRect(saved.clip);
    SetStencil(saved.stencil);
    context->state.stencilSet = saved.stencilSet;
    // Must stay last, since saved refers to the element removed here.
    context->savedStates.pop_back();
}

void LRenderer::SetClipRect(const RectT<double>& clip)
{
    if (RenderState* state = CurrentState())
        state->clip = clip;
}

void LRenderer::Translate(const PointT<double>& offset)
{
    if (RenderState* state = CurrentState()) {
        state->origin.x += offset.x;
        state->origin.y += offset.y;
    }
}

const LRenderContextInfo* LRenderer::GetCurrentContext() const { return CurrentContext(); }

// The stack holds const references, but drawing changes the state inside the context, so this
// hands out a mutable pointer. The stack's reference keeps the context alive until RenderFinish.
LRenderContextInfo* LRenderer::CurrentContext() const
{
    return m_contexts.empty() ? nullptr : m_contexts.back().GetPointee();
}

RenderState* LRenderer::CurrentState() const
{
    LRenderContextInfo* context = CurrentContext();
    return context ? &context->state : nullptr;
}

// Compares identity, not content: two contexts with equal values are different entries.
bool LRenderer::IsOnStack(const LRenderContextInfo* context) const
{
    return std::any_of(m_contexts.begin(), m_contexts.end(),
        [context](const ConstRCPtr<LRenderContextInfo>& entry) { return entry.Get() == context; });
}

// Needs a non-null renderer and keeps a reference to it for the scope. An unknown flavor throws
// before anything is pushed, and as the destructor does not run after a throwing constructor,
// nothing is popped.
CAutoClip::CAutoClip(const RCPtr<LRenderer>& renderer, const PushClipParams& params) : m_renderer(renderer)
{
    switch (params.flavor) {
    case 0:
        m_renderer->PushClip();
        return;
    case 1:
        m_renderer->PushClipStencil(params.bounds, params.clip, params.stencil, params.relative);
        return;
    case 2:
        m_renderer->PushOffset(params.offset);
        return;
    default:
        ThrowRuntimeError(kUnknownFlavor);
    }
}

// Pops from whichever context is current now, so the scope must end inside the frame it began in,
// and nested scopes in reverse order.
CAutoClip::~CAutoClip() { m_renderer->PopClip(); }

} // namespace KX
