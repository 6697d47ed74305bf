// Taking looks, layout, font, text and children from a control descriptor: once while the
// control is created, and again on every re-skin, when the control keeps its object, its
// children matched by name, its visibility, enabling and focus.

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

namespace KX {

namespace {

using Text = LControl::Text;

bool RefersToParent(int32_t reference)
{
    return reference == 0 || reference == 1;
}

// One reference among the four is enough. SetPlacements can change these references, so it takes
// the answer again; the limits play no part here.
bool FollowsParentIn(const LLayoutDescriptor& layout)
{
    return RefersToParent(layout.xPosition.reference) || RefersToParent(layout.yPosition.reference)
        || RefersToParent(layout.xSize.reference) || RefersToParent(layout.ySize.reference);
}

// Only the reference of each limit is looked at. An absOffset on its own does not count here,
// while HasNoMaximum does weigh it.
bool HasSizeLimitsIn(const LLayoutDescriptor& layout)
{
    return layout.xMinSize.reference != kLimitSelf || layout.yMinSize.reference != kLimitSelf
        || layout.xMaxSize.reference != kLimitSelf || layout.yMaxSize.reference != kLimitSelf;
}

// A maximum that neither names a control nor gives an absolute extent leaves the axis free.
bool HasNoMaximum(const LimitPlacement& maximum)
{
    return maximum.reference == kLimitSelf && maximum.absOffset == 0.0;
}

// Compares by value, so two font objects with equal face, size and style count as one font and
// SetFont can answer S_FALSE for them.
bool SameFont(const LFont& a, const LFont& b)
{
    return a.GetFace() == b.GetFace() && a.GetSize() == b.GetSize() && a.GetStyle() == b.GetStyle();
}

ConstRCPtr<LFont> ApplicationDefaultFont()
{
    // These values stand as they are when there is no application object to ask.
    WideString family;
    float size = 9.0f;
    int32_t style = 0;
    if (const IControlApplication* app = GetControlApplication())
        app->GetDefaultFont(family, size, style);
    return LFont::GetFont(family, size, style);
}

// A placement pair whose position sits at a fixed offset and whose size is the control's own.
void AbsolutePlacements(double position, double size, PositionPlacement& positionPlacement, SizePlacement& sizePlacement)
{
    positionPlacement.anchor = 0.0f;
    positionPlacement.reference = kPositionParent;
    positionPlacement.relOffset = 0.0f;
    positionPlacement.absOffset = position;
    sizePlacement.reference = kSizeSelf;
    sizePlacement.relOffset = 0.0f;
    sizePlacement.absOffset = size;
}

// The position at the client origin and the size of the client area.
void FillClientPlacements(PositionPlacement& positionPlacement, SizePlacement& sizePlacement)
{
    positionPlacement.anchor = 0.0f;
    positionPlacement.reference = kPositionClient;
    positionPlacement.relOffset = 0.0f;
    positionPlacement.absOffset = 0.0;
    sizePlacement.reference = kSizeClient;
    sizePlacement.relOffset = 1.0f;
    sizePlacement.absOffset = 0.0;
}

// The control whose children are being re-skinned on this (the UI) thread, if any.
const LControl*& ReskinningParent()
{
    // The reference lets ApplyDescriptor write the slot as well as read it. Being thread_local, it
    // keeps a separate value for each thread.
    thread_local const LControl* parent = nullptr;
    return parent;
}

} // namespace

// ---------------------------------------------------------------- the descriptor

HRESULT LControl::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    // The first pass ends after the layout and the initial look; a re-skin goes on to match the
    // old children and to run PostInitialize again.
    const bool first = !m_initialized;
    ApplyDescriptorLayout(descriptor, first);
    ApplyDescriptorLooksAndText(descriptor, first);
    // Must come before the size is cleared below, because it invalidates the area the control
    // covered under its old size.
    RCPtrArray<LControl> oldChildren = TakeChildrenForReskin();
    m_position = {};
    m_size = {};
    UpdateLayout();

    if (first) {
        ShowLook(0);
        const uint32_t conditions = GetConditions();
        // Both fields start from the same value, so the first comparison of previous and current
        // conditions finds no change.
        m_conditionsParam->m_previousConditions = int32_t(conditions);
        m_conditionsParam->m_currentConditions = int32_t(conditions);
        return S_OK;
    }
    {
        // The previous parent is put back afterwards, so a re-skin nested inside MatchChildren
        // does not lose the outer one.
        const LControl* const outer = ReskinningParent();
        ReskinningParent() = this;
        MatchChildren(oldChildren);
        ReskinningParent() = outer;
    }
    PostInitialize();
    m_children.MarkChanged();
    if (m_rootWindow)
        FillRootWindow();
    return S_OK;
}

void LControl::ApplyDescriptorLayout(const ConstRCPtr<LControlDescriptor>& descriptor, bool first)
{
    // Read before the layout is replaced, for RestoreUserState to compare with. A control that has
    // no layout yet counts as visible and enabled.
    const bool wasVisible = !m_layout || m_layout->visible;
    const bool wasEnabled = !m_layout || m_layout->enabled;
    // Works on the old layout, so it has to run before SetLayout. If the control was unclipped,
    // this takes it off the parent's unclipped count, and ApplyDescriptorLooksAndText adds it
    // again if the new layout is unclipped too: -1 and +1 leave the count right. Without this step
    // each re-skin would count the control once more.
    if (!first)
        SetClip(true);
    m_descriptor = descriptor;
    // The control writes placements, visibility and clipping into its layout, so it works on a
    // clone and leaves the descriptor's own layout as it was. A descriptor without a layout keeps
    // the present one; the default is made only when there is none, and the lines below rely on
    // m_layout being set.
    if (descriptor && descriptor->GetLayout())
        SetLayout(descriptor->GetLayout()->Clone());
    else if (!m_layout)
        SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
    m_followsParent = FollowsParentIn(*m_layout);
    m_hasSizeLimits = HasSizeLimitsIn(*m_layout);
    if (m_rootWindow)
        ApplyWindowRectToLayout(first);
    if (!first)
        RestoreUserState(wasVisible, wasEnabled);
}

void LControl::ApplyDescriptorLooksAndText(const ConstRCPtr<LControlDescriptor>& descriptor, bool first)
{
    const LFontDescriptor* font = descriptor ? descriptor->GetFont().Get() : nullptr;
    // Negative overflows become 0: -3 gives 0, while 4 stays 4. ApplyText reads a value other than
    // 0 as a sign that the text may affect the size on that axis.
    m_textOverflow = {font && font->xOverflow > 0 ? font->xOverflow : 0, font && font->yOverflow > 0 ? font->yOverflow : 0};
    // The looks come first, since the font and text steps below hand their results to them.
    CreateLooks();
    // Has to be set before SetFontSpec, whose BaseFont reads it to choose between the parent's
    // font and the root's.
    m_inheritFont = descriptor && descriptor->InheritsFromParent();
    m_relativeSizeGiven = font && font->sizeIsRelative;
    // Without a font descriptor the empty family, size 0 and style -1 make SetFontSpec take face,
    // size and style from the base font.
    SetFontSpec(font ? font->family : Text(), font ? font->size : 0.0, font ? font->style : -1, m_relativeSizeGiven);
    ApplyInitialText(first);
    if (!ClipsToParent() && m_parent)
        m_parent->IncrementUnclippedCount(1);
}

RCPtrArray<LControl> LControl::TakeChildrenForReskin()
{
    // These references keep the children alive once m_children is emptied, until MatchChildren has
    // reused or dropped them.
    RCPtrArray<LControl> oldChildren;
    for (uint32_t index = 0; index < m_children.GetCount(); ++index)
        oldChildren.Add(m_children.GetAt(index));
    m_children.RemoveAll();
    if (m_containsFocus)
        SetFocus(false);
    // A child clipped to a parent that is being re-skinned lies in the area the parent has just
    // invalidated.
    if (!(m_parent && m_parent.Get() == ReskinningParent() && ClipsToParent()))
        Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    return oldChildren;
}

// A top-level control is always shown; on a re-skin its layout takes over the window's rectangle.
void LControl::ApplyWindowRectToLayout(bool first)
{
    m_layout->visible = true;
    if (first)
        return;
    RectT<int32_t> rect = m_rootWindow->GetWindowRect();
    // An override may alter the rectangle and answers S_FALSE to have the window follow it. The
    // base version answers S_OK, which leaves the window where it is. Either way the layout takes
    // the rectangle as it stands after the call.
    if (AdjustWindowRect(rect) == S_FALSE)
        m_rootWindow->SetWindowRect(rect);
    PositionPlacement xPosition = m_layout->xPosition, yPosition = m_layout->yPosition;
    SizePlacement xSize = m_layout->xSize, ySize = m_layout->ySize;
    AbsolutePlacements(rect.x, rect.width, xPosition, xSize);
    AbsolutePlacements(rect.y, rect.height, yPosition, ySize);
    SetPlacements(xPosition, xSize, yPosition, ySize);
}

// A new skin's visibility and enabling go through the setters, so that they notify and move
// the focus as a user's change would.
void LControl::RestoreUserState(bool wasVisible, bool wasEnabled)
{
    const bool visible = m_layout->visible;
    const bool enabled = m_layout->enabled;
    if (visible != wasVisible) {
        // The old value goes back into the layout first, so that the setter starts from the old
        // state and sees a real change. With a hidden control and a new skin that shows it, the
        // layout says false again and then SetVisible(true) runs. Equal values call no setter.
        m_layout->visible = wasVisible;
        SetVisible(visible);
    }
    if (enabled != wasEnabled) {
        m_layout->enabled = wasEnabled;
        SetEnabled(enabled);
    }
    Text value;
    // The creation parameter wins when it is present, even if its text is not true. Only without
    // it does a negative tab stop make the control not focusable.
    SetNotFocusable(FindCreateParam(Text(u"NOT_FOCUSABLE"), value) ? IsTrueText(value) : TabStop() < 0);
}

void LControl::ApplyInitialText(bool first)
{
    if (!first) {
        // The looks made anew receive the text; kept ones hold it already. The whole control is
        // invalidated by the re-skin itself.
        if (m_rootWindow)
            m_rootWindow->SetTitle(m_text);
        GiveLooksText();
        return;
    }
    if (!m_stringTable)
        return;
    Text label;
    m_stringTable->GetString(Text(u"LABEL"), label);
    // No layout is asked for here, because ApplyDescriptor runs UpdateLayout itself once looks,
    // font and text are in place.
    ApplyText(label, false);
}

// Children whose names the new skin still has keep their objects; the others go, and every
// sub-control that is new makes a new child, a deferred one too: the skin now has it. The
// conditions are taken again at the end, since the new skin may show, hide or disable.
void LControl::MatchChildren(RCPtrArray<LControl>& oldChildren)
{
    // Without a descriptor, skin or sub-control list the loop does not run, and all the old
    // children are dropped.
    const LSkinDescriptor* skin = m_descriptor ? m_descriptor->GetSkinDescriptor().Get() : nullptr;
    const SubControlList* subControls = skin ? skin->GetSubControls().Get() : nullptr;
    const bool wasSuspended = m_layoutSuspended;
    // Holds back layout while children are added one by one; a single UpdateLayout follows the
    // loop. The former value is restored rather than false, as a caller may have suspended layout
    // already.
    m_layoutSuspended = true;
    for (uint32_t index = 0; subControls && index < subControls->GetCount(); ++index) {
        const RCPtr<LControlDescriptor>& sub = *subControls->GetAt(index);
        if (!sub)
            continue;
        const Text name = sub->GetControlName();
        uint32_t match = 0;
        while (match < oldChildren.GetCount() && (*oldChildren.GetAt(match))->m_name != name)
            ++match;
        if (match < oldChildren.GetCount()) {
            const RCPtr<LControl> child = *oldChildren.GetAt(match);
            // A matched child leaves the list, so no object is used twice. If two sub-controls
            // share a name and one old child bears it, the first gets that object and the second a
            // new child. The local reference keeps the child alive through the removal.
            oldChildren.Remove(match, 1);
            CreateChildControl(child, sub);
        } else {
            CreateChildControl(RCPtr<LControl>(), sub);
        }
    }
    m_layoutSuspended = wasSuspended;
    oldChildren.RemoveAll();
    if (m_children.GetCount() != 0)
        UpdateLayout();
    UpdateConditions();
}

// Runs last in a re-skin and replaces the window rectangle that ApplyWindowRectToLayout put into
// the layout, so that the control covers the client area. Needs m_layout to be set, which
// ApplyDescriptorLayout sees to.
void LControl::FillRootWindow()
{
    PositionPlacement xPosition = m_layout->xPosition, yPosition = m_layout->yPosition;
    SizePlacement xSize = m_layout->xSize, ySize = m_layout->ySize;
    FillClientPlacements(xPosition, xSize);
    FillClientPlacements(yPosition, ySize);
    SetPlacements(xPosition, xSize, yPosition, ySize);
    UpdateLayout();
    Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
}

// ---------------------------------------------------------------- text

bool LControl::ApplyText(const Text& text, bool relayout)
{
    if (&text == &m_text || text == m_text)
        return false;
    if (m_rootWindow)
        m_rootWindow->SetTitle(text);
    m_text = text;
    GiveLooksText();
    // New text can call for a layout only on an axis with an overflow and no maximum. An overflow
    // of 4 with a maximum of absOffset 0 does; the same overflow with a maximum of 200 does not.
    const bool xSizes = HasNoMaximum(m_layout ? m_layout->xMaxSize : LimitPlacement()) && m_textOverflow.x != 0;
    const bool ySizes = HasNoMaximum(m_layout ? m_layout->yMaxSize : LimitPlacement()) && m_textOverflow.y != 0;
    if (relayout && (xSizes || ySizes))
        UpdateLayout();
    Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
    return true;
}

// ---------------------------------------------------------------- font

HRESULT LControl::SetFont(const ConstRCPtr<LFont>& font)
{
    if (!font)
        return E_INVALIDARG;
    // Comes before the comparison because a re-skin may have made new looks, which need the font
    // even when it equals the current one.
    GiveLooksFont(font);
    if (m_font && SameFont(*m_font, *font))
        return S_FALSE;
    m_font = font;
    // A font set directly depends on no base font, so RefreshFont must leave it alone. SetFontSpec
    // sets these flags again after its call.
    m_defaultFamily = false;
    m_relativeSize = false;
    m_defaultStyle = false;
    OnFontChanged();
    const bool wasSuspended = m_layoutSuspended;
    // Children whose fonts derive from this one resolve them again with layout suspended, and the
    // one request after the loop covers them all.
    m_layoutSuspended = true;
    for (uint32_t index = 0; index < m_children.GetCount(); ++index)
        m_children.GetAt(index)->RefreshFont();
    m_layoutSuspended = wasSuspended;
    RequestLayout(nullptr);
    return S_OK;
}

ConstRCPtr<LFont> LControl::BaseFont() const
{
    // The parent's font comes first if this control inherits and the parent has one, then the font
    // of the root control's descriptor, then the application's default.
    if (m_inheritFont && m_parent && m_parent->m_font)
        return m_parent->m_font;
    const LControl* root = GetRootControl();
    if (root->m_descriptor)
        if (ConstRCPtr<LFont> font = root->m_descriptor->CreateFont(root->m_rootWindow))
            return font;
    return ApplicationDefaultFont();
}

HRESULT LControl::SetFontSpec(const Text& family, double size, int32_t style, bool relative)
{
    const ConstRCPtr<LFont> base = BaseFont();
    const Text face = family.IsEmpty() && base ? base->GetFace() : family;
    // A size of 0 or less counts as relative with factor 1. With a base of 12, relative 1.5 gives
    // 18 and size 0 gives 12. An absolute 10 at scale factor 2 gives 20; only absolute sizes are
    // multiplied by the scale here.
    const bool isRelative = relative || size <= 0.0;
    const double factor = relative && size > 0.0 ? size : 1.0;
    const double baseSize = base ? base->GetSize() : 9.0;
    const double points = isRelative ? factor * baseSize : size * GetScaleFactor();
    const int32_t chosenStyle = style == -1 ? (base ? base->GetStyle() : 0) : style;
    // The current font object is kept when it already has the face, size and style worked out
    // above, which saves a new request to LFont.
    ConstRCPtr<LFont> font = m_font;
    if (!font || font->GetFace() != face || font->GetSize() != float(points) || font->GetStyle() != chosenStyle)
        font = LFont::GetFont(face, float(points), chosenStyle);
    const HRESULT result = SetFont(font);
    if (result < 0)
        return result;
    // Recorded only after SetFont, which clears these flags whenever the font changes. A failure
    // returns earlier and leaves the former specification in force.
    m_defaultFamily = family.IsEmpty();
    m_relativeSize = isRelative;
    m_defaultStyle = style == -1;
    m_relativeSizeFactor = float(factor);
    // The arguments are kept as given, not as resolved, so that RefreshFont can work them out
    // again from a changed base font.
    m_fontSpec = {family, size, style, relative};
    return result;
}

void LControl::RefreshFont()
{
    // One part taken from the base font is enough to resolve the whole again. The control goes
    // before its children, as their base may be its own font; they are visited even if this font
    // is fixed, since theirs may still derive from another base.
    if (m_defaultFamily || m_relativeSize || m_defaultStyle)
        SetFontSpec(m_fontSpec.family, m_fontSpec.size, m_fontSpec.style, m_fontSpec.relative);
    for (uint32_t index = 0; index < m_children.GetCount(); ++index)
        m_children.GetAt(index)->RefreshFont();
}

// ---------------------------------------------------------------- placements

bool LControl::SetPlacements(const PositionPlacement& xPosition, const SizePlacement& xSize,
    const PositionPlacement& yPosition, const SizePlacement& ySize)
{
    // True means that the layout does not hold what was asked for, which is also the answer when
    // there is no layout.
    if (!m_layout)
        return true;
    const double scale = GetScaleFactor();
    // Callers pass offsets in scaled units, while the layout stores them unscaled: at scale 1.5 a
    // width of 300 is stored as 200. The relative offsets are ratios and stay as they are. The
    // placement is taken by value, so the caller's copy is untouched for the comparison at the
    // end.
    const auto unscaled = [scale](auto placement) {
        placement.absOffset /= scale;
        return placement;
    };
    m_layout->xPosition = unscaled(xPosition);
    m_layout->xSize = unscaled(xSize);
    m_layout->yPosition = unscaled(yPosition);
    m_layout->ySize = unscaled(ySize);
    m_followsParent = FollowsParentIn(*m_layout);
    UpdateLayout();
    PositionPlacement readXPosition, readYPosition;
    SizePlacement readXSize, readYSize;
    // Reads the placements back after the layout has run and compares them with the request; a
    // single difference on either axis makes the answer true.
    GetPlacement(0, readXPosition, readXSize);
    GetPlacement(1, readYPosition, readYSize);
    return !(readXPosition == xPosition && readXSize == xSize && readYPosition == yPosition && readYSize == ySize);
}

} // namespace KX
