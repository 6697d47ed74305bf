#pragma once
// KX::LRenderer: the one drawing interface of the framework. Controls, looks and visual parts
// paint through it and the windows start and end their frames through it. The base keeps what
// every renderer shares: the stack of active render contexts, the render state of the current
// one with its saved states (the push and pop algebra), the splitting of character ranges and
// the combined fill and frame. KX::CAutoClip pushes a state for one scope.
//
// The state operations (SetViewport, SetStencil and PushOffset to Translate) work on the current
// context only, so they mean something only between RenderStart and RenderFinish; without a
// current context they do nothing.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/ColorRectList.h"
#include "KXFramework/Renderer/MeasurementRenderer.h"
#include "KXFramework/Renderer/Polyline.h"
#include "KXFramework/Renderer/RenderContextInfo.h"
#include "KXFramework/Renderer/RenderState.h"
#include "KXFramework/Renderer/RenderTypes.h"
#include "KXFramework/Renderer/Stencil.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

class LBitmap;
class LFont;

class LRenderer : public LMeasurementRenderer {
public:
    // The renderer of the type code (0 OpenGL, 1 GDI+, 2 Direct3D 9) for a window, stored in
    // renderer. Any other code throws a Domain Error. The viewport is not used.
    static HRESULT Create(RCPtr<LRenderer>& renderer, int32_t type, const RectT<int32_t>& viewport, NativeWindowHandle window);

    virtual int32_t GetRendererType() const = 0;
    virtual HRESULT InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
        RCPtr<LRenderContextInfo>& context) = 0;
    virtual HRESULT SetViewport(const RectT<int32_t>& viewport);
    // Keeps the stencil as the current state's (nothing changes when it is the same object).
    virtual HRESULT SetStencil(const ConstRCPtr<LStencil>& stencil);
    // Makes the context current; throws for a null context or one already on the stack.
    virtual HRESULT RenderStart(const ConstRCPtr<LRenderContextInfo>& context);
    // Ends the current context's frame; throws unless the context is the current one.
    virtual HRESULT RenderFinish(const ConstRCPtr<LRenderContextInfo>& context);

    // --- drawing, relative to the current origin and inside the current clip ---
    virtual void DrawText(const WideString& text, const ConstRCPtr<LFont>& font, const PointT<int32_t>& position, const ColorF& color) = 0;
    virtual void FrameRect(const RectT<int32_t>& rect, const ColorF& color, float lineWidth) = 0;
    virtual void FillRect(const RectT<int32_t>& rect, const ColorF& color, bool blend) = 0;
    // Fills (blended) when the fill colour is not transparent, then frames when the frame colour is not.
    virtual void FillAndFrameRect(const RectT<int32_t>& rect, const ColorF& fill, const ColorF& frame, float lineWidth);
    virtual void DrawColorRectList(const ColorRectListT<float>& list, const PointT<double>& offset, bool useCache) = 0;
    virtual void DrawLine(const PointT<float>& from, const PointT<float>& to, const ColorF& color, float lineWidth) = 0;
    // The polyline operations scale the points first, then offset them, and draw with the
    // polyline's own line width; useCache lets a renderer keep the prepared geometry.
    virtual void DrawLineSegments(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) = 0;
    virtual void DrawPolyline(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) = 0;
    virtual void DrawPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) = 0;
    virtual void FillPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
        const PointT<float>& scale, bool useCache) = 0;
    virtual void DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination, ResizeType resize) = 0;
    virtual HRESULT DrawOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& position,
        const RectT<int32_t>& source) = 0;
    virtual HRESULT ScrollOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& offset) = 0;

    // --- the render state of the current context ---
    // Inside a saved state only: saves, then moves the origin by the rounded offset, the clip
    // staying where it was on the window.
    virtual void PushOffset(const PointT<double>& offset);
    // Saves, then clips to bounds and clip and moves the origin to the bounds. Relative: bounds and
    // clip are relative to the current origin and meet the current clip; otherwise the bounds are in
    // window coordinates and the clip is taken as it is. A stencil becomes the state's.
    virtual void PushClipStencil(const RectT<double>& bounds, const RectT<double>& clip, const ConstRCPtr<LStencil>& stencil, bool relative);
    virtual void PushClip();
    // Restores the last saved state: origin, opacity, clip, stencil, in this order.
    virtual void PopClip();
    virtual void SetClipRect(const RectT<double>& clip);
    virtual void Translate(const PointT<double>& offset);

    // The context of the running frame, or null outside a frame.
    const LRenderContextInfo* GetCurrentContext() const;
    uint32_t GetContextDepth() const { return static_cast<uint32_t>(m_contexts.size()); }

protected:
    ~LRenderer() override = default;
    LRenderContextInfo* CurrentContext() const;
    RenderState* CurrentState() const;

private:
    bool IsOnStack(const LRenderContextInfo* context) const;
    void StoreStencil(RenderState& state, const ConstRCPtr<LStencil>& stencil);

    std::vector<ConstRCPtr<LRenderContextInfo>> m_contexts;
};

// The arguments of one push: flavor 0 PushClip, 1 PushClipStencil, 2 PushOffset.
struct PushClipParams {
    int32_t flavor = 0;
    RectT<double> bounds;
    RectT<double> clip;
    ConstRCPtr<LStencil> stencil;
    bool relative = false;
    PointT<double> offset;
};

// Pushes a state for its scope and pops it at the end.
class CAutoClip {
public:
    // Throws a Runtime Error for an unknown flavor.
    CAutoClip(const RCPtr<LRenderer>& renderer, const PushClipParams& params);
    ~CAutoClip();
    CAutoClip(const CAutoClip&) = delete;
    CAutoClip& operator=(const CAutoClip&) = delete;

private:
    RCPtr<LRenderer> m_renderer;
};

} // namespace KX
