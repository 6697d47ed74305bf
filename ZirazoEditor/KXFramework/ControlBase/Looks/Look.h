#pragma once
// KX::LLook: the drawable form of one look of one control. Made from an entry of the control's
// look list, it keeps, for the control's size and scale, the client part's rectangle, one
// rectangle per non-client docked part, the visual parts drawn in them and the label text laid
// out in its box. It draws through the renderer, limited to the dirty rectangles of a paint (or
// to its region within them). The client rectangle is also the control's client area, where its
// children are placed.
//
// A control draws, for its looks of weight above 0: every client part, then every set of
// non-client parts, then (after its children) every label text, so frames cover the client part
// and text covers everything.

#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/ControlBase/Regions/RectList.h"
#include "KXFramework/ControlBase/Looks/VisualPart.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/Stencil.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>

namespace KX {

class LDockedPart;
class LLookDescriptor;
class LLookTextDescriptor;
class LNonClientList;
class LRenderer;

class LLook : public virtual LRefCountedObject {
public:
    // A look of scale 1 and size (0, 0) for the entry; wrap: the control's font wraps its text.
    static RCPtr<LLook> Create(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap);

    // Takes the entry's effective client part, non-client list and text, and lays out again at
    // the current size; 0.
    int32_t SetDescriptor(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap);
    // Whether the entry's effective client part, non-client list and text are the very ones this
    // look draws: a look made from it would draw the same.
    bool DrawsAsEntry(const LLookDescriptor* descriptor) const;
    // Becomes what a new look of an entry that DrawsAsEntry would be at this size and scale: what
    // the control set at run time (client part, overlay, stencil, region) goes; the laid-out text
    // and its font stay.
    void TakeEquivalentEntry(const ConstRCPtr<LLookDescriptor>& descriptor, bool wrap);
    // Lays the look out for a control size (nothing when it is the current one); true.
    bool SetSize(int32_t width, int32_t height);
    // 1 when the scale is the current one; else stores it, lays out again and gives 0.
    int32_t SetScale(float scale);
    // What SetScale and then SetSize leave, laid out at most once.
    void SetScaleAndSize(float scale, int32_t width, int32_t height);
    // The text's answer (whether anything changed); true for a look without text.
    bool SetFont(const ConstRCPtr<LFont>& font);
    bool SetText(const WideString& text);

    // --- drawing: dirty is in the renderer's absolute coordinates, whose current origin is the
    // control's top-left corner ---
    // 1 when any part drew, else 0.
    virtual int32_t DrawNonClientParts(LRenderer& renderer, const RectList& dirty);
    virtual int32_t DrawClientPart(LRenderer& renderer, const RectList& dirty);
    // Draws the text lines run by run, moved back by the text's scroll offset; 1 without text,
    // else 0. A text part filled from a bitmap or a gradient throws a Domain Error.
    virtual int32_t DrawLabelText(LRenderer& renderer, const RectList& dirty, PointT<double> textOffset);

    // The colour at a point of the control (hit testing): the first opaque non-client part, then
    // the overlay, then the client part; alpha 0 misses.
    uint32_t GetColorAtPoint(PointT<int32_t> point) const;

    // --- text box helpers, for looks with text only ---
    // The text box for a control size: left, top, width, height, unrounded.
    RectT<float> GetTextRect(float width, float height) const;
    // The control extent that holds a text extent.
    int32_t GetWidthForTextWidth(float textWidth) const;
    int32_t GetHeightForTextHeight(float textHeight) const;

    // --- state ---
    const ConstRCPtr<LLookDescriptor>& GetDescriptor() const noexcept { return m_descriptor; }
    PointT<int32_t> GetSize() const noexcept { return m_size; }
    float GetScale() const noexcept { return m_scale; }
    // The client part's rectangle in control coordinates; always inside the control.
    const RectT<int32_t>& GetClientRect() const noexcept { return m_clientRect; }
    // The client rectangle as the last layout left it; children are clipped to it.
    const RectT<int32_t>& GetLayoutClientRect() const noexcept { return m_layoutClientRect; }
    // One rectangle and one visual part per non-client docked part, in list order.
    const Array<RectT<int32_t>>& GetPartRects() const noexcept { return m_partRects; }
    const ConstRCPtrArray<LVisualPart>& GetParts() const noexcept { return m_parts; }
    const ConstRCPtr<LVisualPart>& GetClientVisualPart() const noexcept { return m_clientVisualPart; }
    const ConstRCPtr<LVisualPart>& GetTextPart() const noexcept { return m_textPart; }
    // Null for a look without text.
    const RCPtr<LFontText>& GetText() const noexcept { return m_text; }
    PointT<int32_t> GetTextOrigin() const noexcept { return m_textOrigin; }

    // --- what the control may set ---
    // Draws the part in the client rectangle instead of the entry's, until the next SetDescriptor;
    // 1 when it is the current part, else 0.
    int32_t SetClientVisualPart(const ConstRCPtr<LVisualPart>& part);
    // The text takes its colour from the part until the next SetDescriptor; 1 when it is the
    // current part, else 0.
    int32_t SetTextPart(const ConstRCPtr<LVisualPart>& part);
    // The client part becomes one that draws the bitmap, opaque, tiled or stretched; the same
    // bitmap and flag give the same part. 1 when it is the current part, else 0.
    int32_t SetBitmap(const ConstRCPtr<LBitmap>& bitmap, bool tile);
    // Drawn over the client part, or instead of it when it replaces the client.
    void SetOverlayPart(const ConstRCPtr<LVisualPart>& part) { m_overlayPart = part; }
    const ConstRCPtr<LVisualPart>& GetOverlayPart() const noexcept { return m_overlayPart; }
    void SetOverlayReplacesClient(bool replaces) { m_overlayReplacesClient = replaces; }
    bool GetOverlayReplacesClient() const noexcept { return m_overlayReplacesClient; }
    // Pushed with the client part and the text; every layout drops it.
    void SetStencil(const ConstRCPtr<LStencil>& stencil) { m_stencil = stencil; }
    const ConstRCPtr<LStencil>& GetStencil() const noexcept { return m_stencil; }
    // When not empty, drawing is limited to these rectangles (control coordinates).
    RectList& GetRegion() noexcept { return m_region; }
    const RectList& GetRegion() const noexcept { return m_region; }

protected:
    LLook();
    ~LLook() override;

private:
    void TakeText(bool wrap);
    // Every rectangle and the text box for the current size and scale.
    void LayOut();
    void LayOutClientRect();
    void LayOutNonClientParts();
    void LayOutText();
    // The dirty rectangles to walk, in the renderer's absolute coordinates.
    const RectList& RectanglesToWalk(LRenderer& renderer, const RectList& dirty, RectList& limited) const;

    ConstRCPtr<LLookDescriptor> m_descriptor;
    // The descriptor's effective values, taken once.
    ConstRCPtr<LDockedPart> m_clientPart;
    ConstRCPtr<LNonClientList> m_nonClientList;
    ConstRCPtr<LLookTextDescriptor> m_textDescriptor;
    ConstRCPtr<LVisualPart> m_textPart;
    PointT<int32_t> m_size{0, 0};
    RectT<int32_t> m_clientRect;
    Array<RectT<int32_t>> m_partRects;
    ConstRCPtrArray<LVisualPart> m_parts;
    ConstRCPtr<LVisualPart> m_clientVisualPart;
    ConstRCPtr<LVisualPart> m_overlayPart;
    bool m_overlayReplacesClient{false};
    RectT<int32_t> m_layoutClientRect;
    ConstRCPtr<LStencil> m_stencil;
    RCPtr<LFontText> m_text;
    PointT<int32_t> m_textOrigin{0, 0};
    RectList m_region;
    float m_scale{1.0f};
};

} // namespace KX
