/*
 * Draws into windows and offscreen images through one GL context that is made current on each
 * target in turn. A frame runs from RenderStart, which selects the target, projection, origin and
 * scissor box, to RenderFinish, which presents the result and returns to the outer frame if one is
 * still open. Drawing in between uses pixel coordinates with y pointing down. Polylines, polygons
 * and rectangle lists can be recorded into display lists, and bitmap images are kept as textures;
 * these caches are purged between frames, once the outermost one has ended and the interval has
 * passed.
 */
#include "KXFramework/Renderer/OpenGL/GLRenderer.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/OpenGL/GLErrorTexts.h"
#include "KXFramework/Renderer/OpenGL/GLErrors.h"
#include "KXFramework/Renderer/OpenGL/GLPolygon.h"
#include "KXFramework/Renderer/RendererHost.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace KX {

namespace {

constexpr const char kSourcePath[] = "ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer";
constexpr const char kConstructor[] = "KX::LGLRenderer::LGLRenderer";
constexpr const char kInitContext[] = "KX::LGLRenderer::InitRenderContextInfo";
// These numbers go into the error texts as they stand. They are not taken from __LINE__, so moving
// code does not change a message.
constexpr int32_t kLineChoosePixelFormat = 146;
constexpr int32_t kLineHelperWindow = 152;
constexpr int32_t kLineSetPixelFormat = 163;
constexpr int32_t kLineCreateContext = 173;
constexpr int32_t kLineArbSetPixelFormat = 249;
constexpr int32_t kLineInitSetPixelFormat = 336;
constexpr const char kNullBitmap[] =
    " : KX::LGLRenderer::DrawBitmap : ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer : Line 1104";
constexpr const char kBadResizeType[] = "Logic Error : Invalid ResizeType passed to DrawBitmap! : "
                                        "KX::LGLRenderer::DrawBitmap : ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer : Line 1154";
constexpr uint32_t kWarningBox = Platform::MessageBoxType::kOk | Platform::MessageBoxType::kIconWarning;
constexpr size_t kLongestProcAddressText = 179;

// The pixel-format request: draw to a window, OpenGL, swap-copy, double buffer; 32 colour bits.
constexpr uint32_t kRequestedFlags = Platform::GLFormatFlags::kDrawToWindow | Platform::GLFormatFlags::kSupportOpenGL |
                                     Platform::GLFormatFlags::kSwapCopy | Platform::GLFormatFlags::kDoubleBuffer;
constexpr int32_t kColorBits = 32;

std::string ErrorText(const char* function, int32_t line)
{
    return std::string("Runtime Error : ") + function + " : " + kSourcePath + " : Line " + std::to_string(line);
}

// Halves away from zero.
double RoundHalfAwayDouble(double value) { return value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5); }

// Clamps before the cast, since converting a double outside the 32-bit range is undefined: 1e12
// becomes 2147483647. fmin ignores a NaN operand, so a NaN ends up at 2147483647 too.
int32_t ToInt32(double value) { return static_cast<int32_t>(std::fmax(-2147483648.0, std::fmin(2147483647.0, value))); }

void SetColor(const ColorF& color) { glColor4f(color.r, color.g, color.b, color.a); }

// A plain find is not enough, because one extension name can be the start of another:
// WGL_ARB_pixel_format also occurs in WGL_ARB_pixel_format_float. Each hit therefore needs a space
// or an end of the list on both sides, and after a false hit the search goes on one character
// further.
bool IsWholeWordOf(const std::string& list, const char* name)
{
    const size_t length = std::strlen(name);
    for (size_t at = list.find(name); at != std::string::npos; at = list.find(name, at + 1)) {
        const bool startsWord = at == 0 || list[at - 1] == ' ';
        const bool endsWord = at + length == list.size() || list[at + length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// A new block of one list in the slot, recording; null when GL gives no list (the geometry is
// then drawn directly).
RCPtr<LGLDisplayList> StartRecording(RCPtr<LGLDisplayList>& slot)
{
    // The slot is a reference into the cache, so the next lookup of the same object finds this
    // list.
    slot = RCPtr<LGLDisplayList>(new LGLDisplayList(1));
    return slot->BeginList(0) == S_OK ? slot : RCPtr<LGLDisplayList>();
}

// Ends the recording and draws it once.
void EndRecording(const RCPtr<LGLDisplayList>& recording)
{
    // Null means the geometry was issued directly, so there is nothing left to end or to call.
    if (!recording)
        return;
    recording->EndList();
    recording->CallLists(0, 1);
}

} // namespace

// --- construction ------------------------------------------------------------------------------

LGLRenderer::LGLRenderer(const RCPtr<LFontRenderer>& fontRenderer, NativeWindowHandle window)
    : m_fontRenderer(fontRenderer), m_window(window)
{
    // The purge interval starts now, so the first purge falls due a full interval from here. The
    // two texts below must be loaded before CreateContext, whose failure messages use them.
    m_lastPurgeTime = GetTimeMs();
    m_caption = GetGLErrorText(u"GL_ERROR_CAPTION");
    m_updateDriver = GetGLErrorText(u"GL_ERROR_UPDATE_DRIVER");
    CreateContext(window);
}

LGLRenderer::~LGLRenderer()
{
    // The cached GL objects go with the context; released afterwards, with no context current,
    // their deletions touch no other renderer's names.
    Platform::MakeGLCurrent(nullptr, nullptr);
    Platform::DeleteGLContext(m_glContext);
    Platform::DestroyGLWindow(m_helperWindow);
}

uint32_t LGLRenderer::GetTimeMs() const
{
    return GetRendererTimeMs();
}

void LGLRenderer::ShowError(const std::string& message, uint32_t type) const
{
    Platform::MessageBoxRequest request;
    request.text = message;
    request.caption = ToUtf8(m_caption);
    request.type = type;
    Platform::ShowMessageBox(request);
}

// Shows the box first and raises the error afterwards, so the user sees the localized text however
// the error is handled further up. A null messageId skips the box, as for a helper window that
// cannot be made.
void LGLRenderer::Fail(const char* messageId, const char* errorText) const
{
    if (messageId != nullptr) {
        WideString id = FromUtf8(messageId);
        ShowError(ToUtf8(GetGLErrorText(id.GetConstBuffer())) + ToUtf8(m_updateDriver), kWarningBox);
    }
    ThrowRuntimeErrorString(errorText);
}

void LGLRenderer::CreateContext(NativeWindowHandle window)
{
    m_pixelFormat = Platform::ChooseGLPixelFormat(window, kRequestedFlags, kColorBits);
    if (m_pixelFormat == 0)
        Fail("GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", ErrorText(kConstructor, kLineChoosePixelFormat).c_str());
    // The helper window gives the GL context something to be current on when no real window is
    // involved, as for offscreen targets, and so it lives as long as the renderer.
    m_helperWindow = Platform::CreateGLWindow(1, 1, false);
    if (m_helperWindow == nullptr)
        Fail(nullptr, ErrorText(kConstructor, kLineHelperWindow).c_str());
    if (!Platform::SetGLPixelFormat(m_helperWindow, m_pixelFormat))
        Fail("GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", ErrorText(kConstructor, kLineSetPixelFormat).c_str());
    m_glContext = Platform::CreateGLContext(m_helperWindow);
    if (m_glContext == nullptr)
        Fail("GL_ERROR_MESSAGE_CREATE_CONTEXT", ErrorText(kConstructor, kLineCreateContext).c_str());
    m_pixelFormatFlags = Platform::DescribeGLPixelFormat(m_pixelFormat);
    m_doubleBuffered = (m_pixelFormatFlags & Platform::GLFormatFlags::kDoubleBuffer) != 0;
    // A swap that copies leaves the back buffer intact, which partial repaints need. The copy flag
    // does not count here when the format also supports composition; RequestCopyingFormat then
    // looks for another format, and if none is taken, RenderFinish copies the buffer itself.
    m_swapCopies = (m_pixelFormatFlags & Platform::GLFormatFlags::kSwapCopy) != 0 &&
                   (m_pixelFormatFlags & Platform::GLFormatFlags::kSupportComposition) == 0;
    // The extension query and the format search that may follow need a current GL context.
    Platform::MakeGLCurrent(m_helperWindow, m_glContext);
    if (!(m_doubleBuffered && m_swapCopies))
        RequestCopyingFormat(window);
    // Nothing stays current after construction; InitRenderContextInfo and RenderStart select the
    // context when they need it.
    Platform::MakeGLCurrent(nullptr, nullptr);
}

// Asks for a double-buffered format with a copying swap; the first context stays unless one is
// found that is not the generic one and takes a context of its own.
void LGLRenderer::RequestCopyingFormat(NativeWindowHandle window)
{
    if (!HasWglExtension(window, "WGL_ARB_pixel_format"))
        return;
    const int32_t attributes[] = {0x2001, 1, 0x2013, 0x202B, 0x2011, 1, 0x2007, 0x2029, 0, 0};
    int32_t formats[64] = {};
    // Room for 64 formats, of which the first one returned is considered.
    const int32_t count = Platform::ChooseGLPixelFormatsARB(window, attributes, 64, formats);
    if (count < 1)
        return;
    uint32_t flags = Platform::DescribeGLPixelFormat(formats[0]);
    if (flags == 0x8465 && formats[0] == 14)
        flags = 0x8425;
    if ((flags & Platform::GLFormatFlags::kGenericFormat) != 0)
        return;
    if (!Platform::SetGLPixelFormat(window, formats[0]))
        Fail("GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", ErrorText(kConstructor, kLineArbSetPixelFormat).c_str());
    // The first context is given up only once the new one exists. When creation fails, the handle,
    // the format and the flags all keep their earlier values, so they still describe the same
    // context.
    Platform::GLContextHandle context = Platform::CreateGLContext(window);
    if (context == nullptr)
        return;
    Platform::DeleteGLContext(m_glContext);
    m_glContext = context;
    m_pixelFormat = formats[0];
    m_pixelFormatFlags = flags;
    m_doubleBuffered = (flags & Platform::GLFormatFlags::kDoubleBuffer) != 0;
    m_swapCopies = (flags & Platform::GLFormatFlags::kSwapCopy) != 0;
}

bool LGLRenderer::HasWglExtension(NativeWindowHandle, const char* name) const
{
    // The extension list is separated by spaces, so an empty name or one with a space in it cannot
    // be a single entry.
    if (name == nullptr || *name == 0 || std::strchr(name, ' ') != nullptr)
        return false;
    std::string extensions;
    if (Platform::GetGLWindowExtensions(extensions))
        return IsWholeWordOf(extensions, name);
    const std::string format =
        ToUtf8(GetGLErrorText(u"GL_ERROR_MESSAGE_GET_PROC_ADDRESS")) + ToUtf8(m_updateDriver);
    // The localized text is itself the format string: its placeholders must match an error code
    // followed by a string. Longer results are cut to 179 characters plus the terminating zero.
    char text[kLongestProcAddressText + 1] = {};
    std::snprintf(text, sizeof text, format.c_str(), Platform::GetLastGLErrorCode(), Platform::GetLastGLErrorText().c_str());
    ShowError(text, Platform::MessageBoxType::kOk);
    return false;
}

// --- render contexts and frames -----------------------------------------------------------------

HRESULT LGLRenderer::InitRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen,
    RCPtr<LRenderContextInfo>& context)
{
    // Current first, so the new context reads the real viewport maxima.
    Platform::MakeGLCurrent(m_helperWindow, m_glContext);
    RCPtr<LGLRenderContextInfo> gl(new LGLRenderContextInfo(viewport, window, offscreen));
    context = RCPtr<LRenderContextInfo>(gl.Get());
    // A window can be drawn to only if it has a pixel format matching that of the GL context, so
    // the format is set before the first MakeCurrent. Without a window the helper window stands
    // in.
    NativeWindowHandle target = window != nullptr ? window : m_helperWindow;
    if (!Platform::SetGLPixelFormat(target, m_pixelFormat))
        Fail("GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", ErrorText(kInitContext, kLineInitSetPixelFormat).c_str());
    // If the target cannot be made current, the failure is reported and the initial state is
    // skipped, but the caller still receives the context and S_OK.
    if (MakeCurrent(*gl))
        SetInitialState();
    // A frame that was running keeps drawing where it drew.
    if (LGLRenderContextInfo* running = Current())
        MakeCurrent(*running);
    return S_OK;
}

// Sets the state the drawing methods take for granted, such as alpha blending, the scissor test
// and uploads without row padding. It belongs to the GL context and not to a window, so methods
// that change part of it for their own use, like the blend function in ScrollOffscreenContext,
// have to put it back.
void LGLRenderer::SetInitialState() const
{
    glClearColor(0, 0, 0, 0);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_ALPHA_TEST);
    // The threshold is about 1/255, so fully transparent pixels are dropped before blending and
    // leave the target untouched.
    glAlphaFunc(GL_GREATER, 0.003921569f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_SCISSOR_TEST);
}

bool LGLRenderer::MakeCurrent(LGLRenderContextInfo& context)
{
    if (context.MakeCurrent(m_glContext, m_helperWindow))
        return true;
    ReportMakeCurrentFailure();
    return false;
}

// Once per renderer: a context that cannot be made current fails every frame alike.
void LGLRenderer::ReportMakeCurrentFailure()
{
    if (m_reportedMakeCurrent)
        return;
    m_reportedMakeCurrent = true;
    const std::string format = ToUtf8(GetGLErrorText(u"GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT")) + ToUtf8(m_updateDriver);
    char text[512] = {};
    std::snprintf(text, sizeof text, format.c_str(), Platform::GetLastGLErrorCode(), Platform::GetLastGLErrorText().c_str());
    ShowError(text, kWarningBox);
}

HRESULT LGLRenderer::SetViewport(const RectT<int32_t>& viewport)
{
    LRenderer::SetViewport(viewport);
    // Outside a frame the GL part is skipped, as there need not be a current context then;
    // RenderStart calls this again with the viewport of its context.
    if (!Current())
        return S_OK;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    GLint actual[4] = {0, 0, 0, 0};
    // GL clamps the viewport size to its maximum, so the size in force is read back and the
    // projection built from it. With 800 × 600, glOrtho(0, 800, 600, 0) puts (0, 0) at the top
    // left, y pointing down, one unit to a pixel.
    glGetIntegerv(GL_VIEWPORT, actual);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, actual[2], actual[3], 0, -1, 1);
    // The other methods translate, scale and push without choosing a matrix first, so model-view
    // has to be the one left selected.
    glMatrixMode(GL_MODELVIEW);
    return S_OK;
}

HRESULT LGLRenderer::RenderStart(const ConstRCPtr<LRenderContextInfo>& context)
{
    // The base call comes first: the next line dereferences Current(), which must by then be the
    // context of this frame.
    LRenderer::RenderStart(context);
    LGLRenderContextInfo& gl = *Current();
    MakeCurrent(gl);
    SetViewport(gl.viewport);
    // Saves the matrix of a surrounding frame; glPopMatrix in RenderFinish brings it back.
    // SetViewport has to run before this, since it leaves the model-view matrix selected.
    glPushMatrix();
    // The model-view matrix carries this context's origin, not the one of a frame it nests in.
    glLoadIdentity();
    glTranslatef(float(gl.state.origin.x), float(gl.state.origin.y), 0);
    ApplyScissor(gl.state.clip);
    return S_OK;
}

HRESULT LGLRenderer::RenderFinish(const ConstRCPtr<LRenderContextInfo>& context)
{
    LGLRenderContextInfo* gl = Current();
    // A context that is not the running one is not presented, and the matrix stack is left alone,
    // because the matrix on top belongs to another frame.
    if (gl != nullptr && gl == context.Get()) {
        DrainGLErrors();
        glPopMatrix();
        // Three ways to finish: offscreen and single-buffered drawing is already in place and
        // needs a flush; a copying swap shows the frame and keeps the back buffer; otherwise the
        // back buffer is copied by hand, since after an ordinary swap its content cannot be relied
        // on.
        if (gl->offscreen || !m_doubleBuffered) {
            glFlush();
        } else if (m_swapCopies) {
            gl->SwapBuffers();
        } else {
            glFlush();
            CopyBackToFront();
        }
        // A window's frame lets go of the GL context at its end; an outer frame gets it back
        // below.
        if (!gl->offscreen) {
            DrainGLErrors();
            Platform::MakeGLCurrent(nullptr, nullptr);
        }
    }
    LRenderer::RenderFinish(context);
    // Purging waits until no frame is open, so it does not fall between the draws of an outer
    // frame.
    if (GetContextDepth() == 0) {
        PurgeWhenDue();
    } else if (LGLRenderContextInfo* outer = Current()) {
        // The inner frame has changed the target, the viewport and the scissor box of the shared
        // GL context, and the outer frame needs its own again. Its model-view matrix has already
        // come back with the glPopMatrix above.
        MakeCurrent(*outer);
        SetViewport(outer->viewport);
        ApplyScissor(outer->state.clip);
    }
    return S_OK;
}

// The back buffer survives: it is copied to the front, so partial repaints build on it.
void LGLRenderer::CopyBackToFront() const
{
    // Read buffer, draw buffer and logic operation are saved and restored, so that later frames go
    // to the back buffer again and not straight to the front.
    GLint readBuffer = 0, drawBuffer = 0, logicOp = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Unlike the projection of SetViewport this one has y pointing up, so raster position (0, 0)
    // is the lower left corner of the viewport, where glCopyPixels starts to write.
    gluOrtho2D(0, viewport[2], 0, viewport[3]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GLfloat rasterPosition[4] = {0, 0, 0, 1};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, rasterPosition);
    glRasterPos4f(0, 0, 0, 1);
    glGetIntegerv(GL_LOGIC_OP_MODE, &logicOp);
    glLogicOp(GL_COPY);
    glCopyPixels(0, 0, viewport[2], viewport[3], GL_COLOR);
    DrainGLErrors();
    glLogicOp(GLenum(logicOp));
    glRasterPos4fv(rasterPosition);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glReadBuffer(GLenum(readBuffer));
    glDrawBuffer(GLenum(drawBuffer));
}

void LGLRenderer::PurgeWhenDue()
{
    const uint32_t now = GetTimeMs();
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 it gives 32. A difference of exactly kPurgeIntervalMs is not yet due.
    if (now - m_lastPurgeTime <= kPurgeIntervalMs)
        return;
    m_lastPurgeTime = now;
    for (PolylineCache* cache : {&m_fillPolygonLists, &m_polygonLists, &m_lineSegmentLists, &m_polylineLists})
        cache->Purge();
    m_colorRectLists.Purge();
    m_bitmapTextures.Purge();
}

// --- state --------------------------------------------------------------------------------------

void LGLRenderer::ApplyScissor(const RectT<double>& clip) const
{
    const LGLRenderContextInfo* context = Current();
    if (context == nullptr)
        return;
    const PointT<double>& origin = context->state.origin;
    const int32_t viewportWidth = context->viewport.width, viewportHeight = context->viewport.height;
    // In doubles first: the unbounded clip's edges lie far outside what 32 bits hold.
    double left = RoundHalfAwayDouble(clip.x + origin.x);
    // glScissor measures from the bottom, the clip from the top. With a viewport 100 high, an
    // origin at y 10 and a clip at y 20 with height 30, the box starts at 100 - (20 + 10 + 30) =
    // 40.
    double bottom = RoundHalfAwayDouble(viewportHeight - (clip.y + origin.y + clip.height));
    double boxWidth = RoundHalfAwayDouble(clip.width), boxHeight = RoundHalfAwayDouble(clip.height);
    // What hangs over the left or lower edge is taken off the size as well, so the opposite edge
    // stays in place: left -5 with width 20 becomes left 0 with width 15.
    if (left < 0) {
        boxWidth += left;
        left = 0;
    }
    if (bottom < 0) {
        boxHeight += bottom;
        bottom = 0;
    }
    const int32_t width = ToInt32(boxWidth), height = ToInt32(boxHeight);
    // An empty clip must hide everything, but glScissor rejects a negative size and would leave
    // the old box in force. A box of one pixel at x = viewport width is set instead, just beside a
    // viewport that starts at 0.
    if (width > 0 && height > 0)
        glScissor(ToInt32(left), ToInt32(bottom), width, height);
    else
        glScissor(viewportWidth, 0, 1, 1);
}

void LGLRenderer::SetClipRect(const RectT<double>& clip)
{
    LRenderer::SetClipRect(clip);
    // The clip is relative to the current origin, which ApplyScissor adds.
    ApplyScissor(clip);
}

void LGLRenderer::Translate(const PointT<double>& offset)
{
    LRenderer::Translate(offset);
    // The matrix has to follow the origin in the context's state, which RenderStart and
    // ApplyScissor read; otherwise clip and drawing would drift apart.
    if (Current() != nullptr && (offset.x != 0.0 || offset.y != 0.0))
        glTranslatef(float(offset.x), float(offset.y), 0);
}

// --- text ---------------------------------------------------------------------------------------

HRESULT LGLRenderer::GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& bottom)
{
    if (!m_fontRenderer)
        return E_FAIL;
    return m_fontRenderer->GetFontMetrics(font, lineHeight, top, bottom);
}

RectT<float> LGLRenderer::MeasureText(const WideString& text, const ConstRCPtr<LFont>& font, uint32_t, uint32_t)
{
    if (!m_fontRenderer)
        return {0, 0, 0, 0};
    return m_fontRenderer->MeasureText(text, font);
}

void LGLRenderer::DrawText(const WideString& text, const ConstRCPtr<LFont>& font, const PointT<int32_t>& position, const ColorF& color)
{
    if (!m_fontRenderer || text.IsEmpty() || Current() == nullptr)
        return;
    SetColor(color);
    // The position is given to the text by moving the origin, and the opposite move afterwards
    // puts it back for the next draw.
    Translate({double(position.x), double(position.y)});
    m_fontRenderer->RenderText(text, font, m_fontRenderer->GetGlyphProcessor(), 0, 0.0f, LGlyphProcessor::kDrawFlags);
    Translate({-double(position.x), -double(position.y)});
}

// --- rectangles and lines -----------------------------------------------------------------------

void LGLRenderer::FrameRect(const RectT<int32_t>& rect, const ColorF& color, float lineWidth)
{
    if (Current() == nullptr)
        return;
    glLineWidth(lineWidth);
    SetColor(color);
    const RectT<double> r = SnapRect(rect.ToDouble());
    glBegin(GL_LINE_STRIP);
    glVertex2d(r.x, r.y);
    glVertex2d(r.x + r.width, r.y);
    glVertex2d(r.x + r.width, r.y + r.height);
    glVertex2d(r.x, r.y + r.height);
    // A line strip does not close itself, so the first corner is repeated as the fifth point.
    glVertex2d(r.x, r.y);
    glEnd();
}

void LGLRenderer::FillRect(const RectT<int32_t>& rect, const ColorF& color, bool blend)
{
    LGLRenderContextInfo* context = Current();
    if (context == nullptr)
        return;
    if (!blend) {
        // A clear of exactly the rectangle, whatever the clip; the colour is not used.
        ApplyScissor(rect.ToDouble());
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // glClear obeys the scissor box, which is how the clear was confined to the rectangle; the
        // context's own clip must return before anything else is drawn.
        ApplyScissor(context->state.clip);
        return;
    }
    SetColor(color);
    // The quad has no texture coordinates, so a texture still bound would tint it. Texturing stays
    // off afterwards; code that needs it turns it on itself, as DrawOffscreenContext does.
    glDisable(GL_TEXTURE_2D);
    const RectT<double> r = SnapRect(rect.ToDouble());
    glBegin(GL_QUADS);
    glVertex2d(r.x, r.y);
    glVertex2d(r.x + r.width, r.y);
    glVertex2d(r.x + r.width, r.y + r.height);
    glVertex2d(r.x, r.y + r.height);
    glEnd();
}

void LGLRenderer::DrawLine(const PointT<float>& from, const PointT<float>& to, const ColorF& color, float lineWidth)
{
    if (Current() == nullptr)
        return;
    glLineWidth(lineWidth);
    SetColor(color);
    glBegin(GL_LINES);
    glVertex2f(from.x, from.y);
    glVertex2f(to.x, to.y);
    glEnd();
}

// --- cached geometry ----------------------------------------------------------------------------

LGLRenderer::PolylineCache& LGLRenderer::CacheOf(Geometry geometry)
{
    // Each geometry has a cache of its own, because one polyline can be drawn in several ways, for
    // example filled and then outlined, and each way needs its own display list.
    switch (geometry) {
    case Geometry::Segments:
        return m_lineSegmentLists;
    case Geometry::Strip:
        return m_polylineLists;
    case Geometry::Outline:
        return m_polygonLists;
    case Geometry::Fill:
        break;
    }
    return m_fillPolygonLists;
}

void LGLRenderer::IssueGeometry(const PolylineT<float>& polyline, Geometry geometry)
{
    const std::vector<PointT<float>>& points = polyline.points;
    switch (geometry) {
    case Geometry::Segments:
    case Geometry::Strip:
        glLineWidth(polyline.lineWidth);
        glEnableClientState(GL_VERTEX_ARRAY);
        // GL reads the points straight from the polyline during glDrawArrays. While a display list
        // is being recorded the coordinates are copied into it, so the list does not depend on the
        // vector afterwards.
        glVertexPointer(2, GL_FLOAT, sizeof(PointT<float>), points.data());
        glDrawArrays(geometry == Geometry::Segments ? GL_LINES : GL_LINE_STRIP, 0, GLsizei(points.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        return;
    case Geometry::Outline:
        // Nothing closes the outline here: it is closed only if the last point repeats the first.
        glBegin(GL_LINE_STRIP);
        for (const PointT<float>& point : points)
            glVertex2f(point.x, point.y);
        glEnd();
        return;
    case Geometry::Fill:
        CGLPolygon().Tessellate(polyline);
        return;
    }
}

void LGLRenderer::DrawGeometry(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache, Geometry geometry)
{
    if (Current() == nullptr)
        return;
    const bool polygon = geometry == Geometry::Outline || geometry == Geometry::Fill;
    // Offset and scale go into the matrix and stay out of the display list, so one recording
    // serves any position and size. The scale acts on a point first: x = 10 with scale 2 and
    // offset 5 lands at 25. The colour is kept out of the list in the same way.
    glPushMatrix();
    glTranslatef(offset.x, offset.y, 0);
    glScalef(scale.x, scale.y, 1);
    SetColor(color);
    // The line width of an outline is set here, outside the list. Segments and strips set theirs
    // in IssueGeometry, so for them the width is part of the recording.
    if (geometry != Geometry::Outline)
        glDisable(GL_TEXTURE_2D);
    else
        glLineWidth(polyline.lineWidth);
    PolylineCache& cache = CacheOf(geometry);
    RCPtr<LGLDisplayList> recording;
    if (useCache) {
        const bool changed = polyline.TakeChanged();
        // The outline and the fill of a polygon share its changed flag.
        if (changed && polygon)
            (geometry == Geometry::Fill ? m_polygonLists : m_fillPolygonLists).Invalidate(polyline);
        // A reference into the cache: an empty slot means there is no usable list, and
        // StartRecording then fills it in place.
        RCPtr<LGLDisplayList>& slot = cache.Lookup(polyline, changed);
        if (slot) {
            if (geometry == Geometry::Outline)
                SetColor(color);
            slot->CallLists(0, 1);
            // The matrix was pushed before the cache was asked, so this early way out has to pop
            // it as well.
            glPopMatrix();
            return;
        }
        recording = StartRecording(slot);
    } else {
        // A draw without the cache also drops what was recorded for this polyline, so a later
        // cached draw records the points as they are then.
        cache.Invalidate(polyline);
        if (polygon)
            (geometry == Geometry::Fill ? m_polygonLists : m_fillPolygonLists).Invalidate(polyline);
    }
    IssueGeometry(polyline, geometry);
    // The recording ends before the pop for two reasons: glPopMatrix must not get into the list,
    // and the list is called here while offset and scale are still in force.
    EndRecording(recording);
    glPopMatrix();
}

void LGLRenderer::DrawLineSegments(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawGeometry(polyline, color, offset, scale, useCache, Geometry::Segments);
}

void LGLRenderer::DrawPolyline(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawGeometry(polyline, color, offset, scale, useCache, Geometry::Strip);
}

void LGLRenderer::DrawPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawGeometry(polyline, color, offset, scale, useCache, Geometry::Outline);
}

void LGLRenderer::FillPolygon(const PolylineT<float>& polyline, const ColorF& color, const PointT<float>& offset,
    const PointT<float>& scale, bool useCache)
{
    DrawGeometry(polyline, color, offset, scale, useCache, Geometry::Fill);
}

void LGLRenderer::IssueRectList(const ColorRectListT<float>& list)
{
    // If the two vectors differ in length, the surplus entries of the longer one are ignored.
    const size_t count = std::min(list.rects.size(), list.colors.size());
    // From the last to the first, so the first ends up on top.
    for (size_t i = count; i-- > 0;) {
        const RectT<float>& r = list.rects[i];
        // The scale is multiplied in before rounding to whole pixels, so it becomes part of a
        // recording, unlike the scale in DrawGeometry, which stays in the matrix.
        const RectT<int32_t> rect = RectT<double>{double(list.scale.x) * r.x, double(list.scale.y) * r.y,
            double(list.scale.x) * r.width, double(list.scale.y) * r.height}
                                        .Round();
        ColorF color;
        color.SetARGB(list.colors[i]);
        // Blending is requested to stay out of FillRect's clearing branch, whose scissor calls
        // depend on the origin of the moment and would end up in the display list.
        FillRect(rect, color, true);
    }
}

void LGLRenderer::DrawColorRectList(const ColorRectListT<float>& list, const PointT<double>& offset, bool useCache)
{
    if (Current() == nullptr)
        return;
    glPushMatrix();
    // The offset alone stays outside the list, so the rectangles can be moved without a new
    // recording; their colours and scale are recorded with them.
    glTranslatef(float(offset.x), float(offset.y), 0);
    RCPtr<LGLDisplayList> recording;
    if (useCache) {
        const bool changed = list.TakeChanged();
        RCPtr<LGLDisplayList>& slot = m_colorRectLists.Lookup(list, changed);
        if (slot) {
            slot->CallLists(0, 1);
            glPopMatrix();
            return;
        }
        recording = StartRecording(slot);
    } else {
        m_colorRectLists.Invalidate(list);
    }
    IssueRectList(list);
    EndRecording(recording);
    glPopMatrix();
}

// --- bitmaps ------------------------------------------------------------------------------------

uintptr_t LGLRenderer::ImageKey(const ConstRCPtr<LBitmap>& bitmap)
{
    // Every bitmap cut from one image shares the image, and so the texture.
    return bitmap ? reinterpret_cast<uintptr_t>(bitmap->GetImage()) : 0;
}

std::vector<PointT<float>> LGLRenderer::TilePositions(const RectT<int32_t>& destination, float sourceWidth, float sourceHeight)
{
    std::vector<PointT<float>> positions;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes. A
    // step of 0 would keep the loops below from ending.
    if (!(sourceWidth > 0) || !(sourceHeight > 0))
        return positions;
    const float right = float(destination.x) + float(destination.width);
    const float bottom = float(destination.y) + float(destination.height);
    // Tiles start at the top left and the last ones may run over the edge: a destination 100 wide
    // with tiles of 40 gives x offsets 0, 40 and 80, the last tile ending at 120. They are not cut
    // to the destination here.
    for (float x = float(destination.x); x < right; x += sourceWidth)
        for (float y = float(destination.y); y < bottom; y += sourceHeight)
            positions.push_back({x, y});
    return positions;
}

void LGLRenderer::DrawBitmap(const ConstRCPtr<LBitmap>& bitmap, const RectT<int32_t>& destination, ResizeType resize)
{
    if (!bitmap)
        ThrowFailedResult("Failed Result : " + FormatFailedResult(E_INVALIDARG) + kNullBitmap);
    const float sx = float(bitmap->GetX()), sy = float(bitmap->GetY());
    const float sw = float(bitmap->GetSize().width), sh = float(bitmap->GetSize().height);
    RCPtr<LGLTexture>& slot = m_bitmapTextures.Lookup(bitmap, false);
    // An empty slot, a texture without a name and a name GL does not know all lead to a new
    // upload. The test for -1 comes before the cast to GLuint, which would turn it into a large
    // positive name.
    if (!slot || slot->GetName() == -1 || !glIsTexture(GLuint(slot->GetName()))) {
        // The texture holds the whole image the bitmap was cut from.
        ConstRCPtr<LBitmap> root = bitmap;
        while (root->GetSource())
            root = root->GetSource();
        slot = RCPtr<LGLTexture>(new LGLTexture());
        slot->LoadBitmap(root);
    }
    // A reference of its own keeps the texture alive while it is drawn, whatever becomes of the
    // cache slot.
    const RCPtr<LGLTexture> texture = slot;
    glColor4f(1, 1, 1, 1);
    const float dx = float(destination.x), dy = float(destination.y);
    const float dw = float(destination.width), dh = float(destination.height);
    // At equal sizes all three types give the same picture, so one Stretch draw does for them.
    // Source and destination then match pixel for pixel.
    if (dw == sw && dh == sh)
        resize = ResizeType::Stretch;
    switch (resize) {
    case ResizeType::Stretch:
        texture->Draw(sx, sy, sx + sw, sy + sh, dx, dy, dx + dw, dy + dh);
        return;
    case ResizeType::Tile:
        for (const PointT<float>& at : TilePositions(destination, sw, sh))
            texture->Draw(sx, sy, sx + sw, sy + sh, at.x, at.y, at.x + sw, at.y + sh);
        return;
    case ResizeType::Center: {
        // Truncation keeps the position on whole pixels: a source 50 wide in a destination of 101
        // starts at trunc(25.5) = 25. A larger source gets a negative offset and sticks out on
        // both sides: 51 in 40 gives trunc(-5.5) = -5.
        const float x = dx + std::trunc((dw - sw) / 2), y = dy + std::trunc((dh - sh) / 2);
        texture->Draw(sx, sy, sx + sw, sy + sh, x, y, x + sw, y + sh);
        return;
    }
    }
    // Each case above returns, so this is reached only with a value that is none of the three
    // types.
    ThrowLogicErrorText(kBadResizeType);
}

// --- offscreen contexts -------------------------------------------------------------------------

LGLRenderContextInfo* LGLRenderer::AsOffscreen(const ConstRCPtr<LRenderContextInfo>& context)
{
    // A null pointer, a context of another class and a window context all give null, which the
    // callers answer with E_INVALIDARG. The const is cast away because scrolling draws into the
    // context.
    auto* gl = dynamic_cast<LGLRenderContextInfo*>(const_cast<LRenderContextInfo*>(context.Get()));
    return gl != nullptr && gl->offscreen ? gl : nullptr;
}

HRESULT LGLRenderer::DrawOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& position,
    const RectT<int32_t>& source)
{
    LGLRenderContextInfo* gl = AsOffscreen(offscreen);
    if (gl == nullptr)
        return E_INVALIDARG;
    const float width = float(gl->viewport.width), height = float(gl->viewport.height);
    // An empty image has nothing to show, which counts as success, and the divisions below need
    // sizes above 0.
    if (width <= 0 || height <= 0)
        return S_OK;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gl->GetTexture());
    glColor4f(1, 1, 1, 1);
    const float u0 = float(source.x) / width, u1 = float(source.x + source.width) / width;
    // The texture is stored bottom-up, so v falls as y grows. In an image 100 high, a source at y
    // 20 with height 30 runs from v0 = 0.8 at its top to v1 = 0.5 at its bottom.
    const float v0 = (height - float(source.y)) / height, v1 = (height - float(source.y) - float(source.height)) / height;
    const float x = float(position.x), y = float(position.y);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x, y);
    glTexCoord2f(u0, v1);
    glVertex2f(x, y + float(source.height));
    glTexCoord2f(u1, v1);
    glVertex2f(x + float(source.width), y + float(source.height));
    glTexCoord2f(u1, v0);
    glVertex2f(x + float(source.width), y);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    return S_OK;
}

HRESULT LGLRenderer::ScrollOffscreenContext(const ConstRCPtr<LRenderContextInfo>& offscreen, const PointT<int32_t>& offset)
{
    LGLRenderContextInfo* gl = AsOffscreen(offscreen);
    if (gl == nullptr)
        return E_INVALIDARG;
    // Scrolling is a frame of its own, so that the offscreen framebuffer is bound as the source of
    // the copy and the target of the quad. RenderFinish hands back to a surrounding frame if there
    // is one.
    RenderStart(offscreen);
    const RectT<double> whole = gl->viewport.ToDouble();
    PushClipStencil(whole, whole, ConstRCPtr<LStencil>(), false);
    const float width = float(gl->viewport.width), height = float(gl->viewport.height);
    // A texture cannot be read while it is drawn into: the image is copied first.
    GLuint copy = 0;
    glGenTextures(1, &copy);
    glBindTexture(GL_TEXTURE_2D, copy);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Reads from the framebuffer that RenderStart has bound into the texture bound just above,
    // starting at the lower left corner, so the copy is bottom-up like the original.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, GLsizei(width), GLsizei(height), 0);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    // Source pixels replace what is there instead of mixing with it, so half-transparent ones keep
    // their colour and alpha. The usual function must be set again afterwards, since the other
    // methods count on it.
    glBlendFunc(GL_ONE, GL_ZERO);
    const float u0 = float(gl->viewport.x) / width, u1 = float(gl->viewport.x + gl->viewport.width) / width;
    const float x = float(offset.x), y = float(offset.y);
    glBegin(GL_QUADS);
    // The bottom-up copy has its top row at v = 1, so that goes to the upper edge. With an offset
    // of (0, -10) the image moves up by 10 pixels; the quad does not cover the 10 rows left free
    // at the bottom, so repainting them falls to the caller.
    glTexCoord2f(u0, 1);
    glVertex2f(x, y);
    glTexCoord2f(u0, 0);
    glVertex2f(x, y + height);
    glTexCoord2f(u1, 0);
    glVertex2f(x + width, y + height);
    glTexCoord2f(u1, 1);
    glVertex2f(x + width, y);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &copy);
    // Takes back the clip pushed above while this frame is still the running one, so it has to
    // come before RenderFinish.
    PopClip();
    RenderFinish(offscreen);
    return S_OK;
}

} // namespace KX
