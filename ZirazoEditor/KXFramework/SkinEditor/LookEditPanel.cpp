/*
 * Turns a look's client part, non-client list and text descriptor into values in child controls,
 * and builds new parts from those controls after each edit. Initialize binds the children, sets
 * their ranges and registers the handlers; SetLook then fills the controls while m_updating keeps
 * the handlers from rebuilding anything. An edit reaches OnLookValueChange, which replaces the
 * three part members and then notifies the owner. The owner collects the result with
 * GetLookDescriptor or ApplyOverrides, depending on the mode of the last SetLook. Child controls
 * may be absent, so most steps test the pointer first.
 */
#include "KXFramework/SkinEditor/LookEditPanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/SectionSteps.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"

#include <stdexcept>

namespace KX {

namespace {

using SectionSteps::Expand;
using SectionSteps::kHorizontal;
using SectionSteps::kVertical;
using SectionSteps::Settle;
using SectionSteps::WholeValueOf;
constexpr int32_t kSolid = 0;
constexpr BitmapSize kTextPartSize{4, 4};

// Indexed by ClientEdge, so the order must stay left, top, right, bottom.
constexpr const char16_t* kClientOffsetNames[] = {u"numericUpDownClientOffsetLeft", u"numericUpDownClientOffsetTop",
                                                  u"numericUpDownClientOffsetRight",
                                                  u"numericUpDownClientOffsetBottom"};
// Indexed by TextEdge, whose order is left, right, top, bottom, unlike the client offsets above.
// Reordering one without the other would bind controls to the wrong edge.
constexpr const char16_t* kTextEdgeNames[] = {u"relativeAbsolutePanelTextLeft", u"relativeAbsolutePanelTextRight",
                                              u"relativeAbsolutePanelTextTop", u"relativeAbsolutePanelTextBottom"};

// Empty arguments for handlers called directly. OnOverrideChange takes an empty sender to mean
// that no switch was flipped by the user.
const RCPtr<LNotificationDistributor> kNoSender;
const RCPtr<LNotification> kNoNotification;

// What a look without text shows: 2 pixels in from each edge, at the start of both axes.
TextPlacement DefaultPlacement()
{
    // Each axis lists the relative and absolute offset of its start, the same pair for its end,
    // then the alignment. On a 100 pixel wide control the text runs from 0.0 * 100 + 2 = 2 to 1.0
    // * 100 - 2 = 98.
    TextPlacement placement;
    placement.x = {0.0f, 2, 1.0f, -2, 0.0f};
    placement.y = {0.0f, 2, 1.0f, -2, 0.0f};
    return placement;
}

void Show(const RCPtr<LNumericUpDown>& upDown, double value)
{
    if (upDown)
        upDown->SetValue(value);
}

// An absent control reads as 0.0, so ReadPlacement still yields a complete placement.
double ValueOf(const RCPtr<LNumericUpDown>& upDown) { return upDown ? upDown->GetCurrentValue() : 0.0; }

void Limit(const RCPtr<LNumericUpDown>& upDown, double minimum, double maximum, int32_t decimals = -1)
{
    if (!upDown)
        return;
    upDown->SetRange(minimum, maximum, 0);
    upDown->SetDecimalPlaces(decimals);
}

} // namespace

LLookEditPanel::~LLookEditPanel() = default;

// The base comes first and its failure code is passed on unchanged. The handler must exist before
// ListenToChildren registers with it, and the children must be bound before the later steps use
// them. Ranges are set before listening, so a value that changes because of its new range does not
// reach this panel's handlers.
HRESULT LLookEditPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    try {
        CreateHandler();
        BindChildren();
        SetRanges();
        ListenToChildren();
    } catch (const std::runtime_error&) {
        // Only runtime errors become a failure code; any other exception type leaves this method.
        return E_FAIL;
    }
    return S_OK;
}

// Works from the outer panels inwards, each lookup starting at a parent found before it. When a
// parent is absent its children are skipped and their members stay empty, which the later methods
// accept.
void LLookEditPanel::BindChildren()
{
    using ControlEditorChildren::Find;
    m_clientArea = Find<LControl>(*this, u"panelClientAreaDefinition");
    m_nonClientListPanel = Find<LNonClientListEditPanel>(*this, u"panelNonClientList");
    m_textDescriptor = Find<LControl>(*this, u"panelTextDescriptor");
    if (m_clientArea) {
        m_clientHeader = Find<LControl>(*m_clientArea, u"panelHeader");
        m_clientPosition = Find<LControl>(*m_clientArea, u"panelClientPosition");
        m_partPanel = Find<LPartEditPanel>(*m_clientArea, u"panelPart");
    }
    if (m_clientHeader)
        m_clientOverride = Find<LButton>(*m_clientHeader, u"buttonOverrideClientAreaDefinition");
    if (const RCPtr<LControl> editPosition =
            m_clientPosition ? Find<LControl>(*m_clientPosition, u"panelEditPosition") : RCPtr<LControl>())
        for (int32_t edge = 0; edge < kClientEdgeCount; ++edge)
            m_clientOffsets[edge] = Find<LNumericUpDown>(*editPosition, kClientOffsetNames[edge]);
    if (m_textDescriptor)
        BindTextChildren(*m_textDescriptor);
    // The part editor is a general one with its own header, so its label is given the client area
    // text here.
    const RCPtr<LControl> partHeader = m_partPanel ? Find<LControl>(*m_partPanel, u"panelHeader") : RCPtr<LControl>();
    if (const RCPtr<LControl> label = partHeader ? Find<LControl>(*partHeader, u"labelPart") : RCPtr<LControl>()) {
        // A header without that string keeps its own text.
        WideString text;
        const ConstRCPtr<LStringTable>& table = label->GetStringTable();
        if (table && table->GetString(WideString(kClientAreaLabelId), text))
            label->SetText(text);
    }
}

void LLookEditPanel::BindTextChildren(const LControl& textDescriptor)
{
    using ControlEditorChildren::Find;
    m_textHeader = Find<LControl>(textDescriptor, u"panelHeader");
    m_textEdit = Find<LControl>(textDescriptor, u"panelEditTextDescriptor");
    if (m_textHeader) {
        m_textEnabled = Find<LButton>(*m_textHeader, u"buttonIsEnabled");
        m_copyToOthers = Find<LButton>(*m_textHeader, u"buttonCopyToAllOtherLooks");
        m_textOverride = Find<LButton>(*m_textHeader, u"buttonOverrideTextDescriptor");
    }
    // Without the edit panel the colour, font, edge and alignment members all stay empty.
    if (!m_textEdit)
        return;
    m_color = Find<LColorizerColorSelectorPanel>(*m_textEdit, u"colorSelectorPanelFontPartColorizor");
    m_font = Find<LFontSelectionPanel>(*m_textEdit, u"font");
    for (int32_t edge = 0; edge < kTextEdgeCount; ++edge) {
        m_textEdges[edge] = Find<LControl>(*m_textEdit, kTextEdgeNames[edge]);
        if (m_textEdges[edge]) {
            m_textAbsolute[edge] = Find<LNumericUpDown>(*m_textEdges[edge], u"numericUpDownAbsSize");
            m_textRelative[edge] = Find<LNumericUpDown>(*m_textEdges[edge], u"numericUpDownRelativeSize");
        }
    }
    m_hAlignment = Find<LNumericUpDown>(*m_textEdit, u"numericUpDownHAlignment");
    m_vAlignment = Find<LNumericUpDown>(*m_textEdit, u"numericUpDownVAlignment");
}

// Left and top client offsets reach into the control, right and bottom ones come back from its
// far edges.
void LLookEditPanel::SetRanges()
{
    Limit(m_clientOffsets[kClientLeft], 0.0, kOffsetLimit);
    Limit(m_clientOffsets[kClientTop], 0.0, kOffsetLimit);
    Limit(m_clientOffsets[kClientRight], -kOffsetLimit, 0.0);
    Limit(m_clientOffsets[kClientBottom], -kOffsetLimit, 0.0);
    for (int32_t edge = 0; edge < kTextEdgeCount; ++edge) {
        // Text offsets may have either sign on every edge, because the relative value already
        // chooses the point they are measured from.
        Limit(m_textAbsolute[edge], -kOffsetLimit, kOffsetLimit);
        // Relative values are fractions of the extent, and four decimals allow steps as fine as
        // 0.0001.
        Limit(m_textRelative[edge], -1.0, 1.0, 4);
    }
    for (const RCPtr<LNumericUpDown>* alignment : {&m_hAlignment, &m_vAlignment}) {
        // Three decimals are needed to show the alignment step of 0.005; with two, neighbouring
        // steps could not be told apart.
        Limit(*alignment, 0.0, 1.0, 3);
        if (*alignment)
            (*alignment)->increment = kAlignmentStep;
    }
}

void LLookEditPanel::ListenToChildren()
{
    // Takes any child type, skips an absent child, and converts the rest to the distributor base
    // that registration expects.
    const auto listen = [this](const auto& child, const WideChar* name, Handler handler) {
        if (child)
            m_handler->RegisterNotification(handler, RCPtr<LNotificationDistributor>(child.Get()), name, 0);
    };
    // The switches go to OnOverrideChange rather than straight to OnLookValueChange, because
    // flipping one also opens or closes sections.
    for (const RCPtr<LButton>* button : {&m_clientOverride, &m_textOverride, &m_textEnabled})
        listen(*button, NID_VALUE_CHANGE, &LLookEditPanel::OnOverrideChange);
    listen(m_partPanel, NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    listen(m_nonClientListPanel, NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    listen(m_color, NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    listen(m_font, NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    for (TextEdge edge : {kTextTop, kTextLeft, kTextBottom, kTextRight}) {
        listen(m_textAbsolute[edge], NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
        listen(m_textRelative[edge], NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    }
    for (ClientEdge edge : {kClientTop, kClientLeft, kClientBottom, kClientRight})
        listen(m_clientOffsets[edge], NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    listen(m_hAlignment, NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    listen(m_vAlignment, NID_VALUE_CHANGE, &LLookEditPanel::OnLookValueChange);
    listen(m_copyToOthers, NID_LEFT_CLICK, &LLookEditPanel::OnCopyToAllOtherLooksClick);
}

// ---------------------------------------------------------------- loading a look

int LLookEditPanel::SetLook(const ConstRCPtr<LLookDescriptor>& look, bool overrideMode,
                            const ConstRCPtr<LFontDescriptor>& inheritedFont)
{
    // Holds a reference to the panel for the whole call, so that nothing triggered by the child
    // updates can destroy it midway.
    const RCPtr<LControl> self(this);
    // Filling the controls can raise the same notifications as a user's edit. Until the flag is
    // cleared OnLookValueChange ignores them; otherwise it would rebuild the parts from
    // half-filled controls and tell the owner about an edit.
    m_updating = true;
    m_clientPart = nullptr;
    m_nonClientList = nullptr;
    m_text = nullptr;
    m_overrideMode = overrideMode;
    bool clientOverridden = false, listOverridden = false, textOverridden = false;
    LoadParts(look, clientOverridden, listOverridden, textOverridden);
    if (m_partPanel)
        m_partPanel->SetPartDescriptor(m_clientPart ? m_clientPart->GetPart() : ConstRCPtr<LVisualPartDescriptor>());
    if (!overrideMode) {
        // An original look has nothing to override: its switches stay on and are closed at once,
        // never seen on their way out.
        for (const RCPtr<LButton>* button : {&m_clientOverride, &m_textOverride})
            if (*button) {
                (*button)->SetChecked(true);
                Settle(RCPtr<LControl>(button->Get()), false, kHorizontal);
            }
        if (m_nonClientListPanel)
            m_nonClientListPanel->SetNonClientList(m_nonClientList, false, true);
    } else {
        if (m_clientOverride)
            m_clientOverride->SetChecked(clientOverridden);
        if (m_textOverride)
            m_textOverride->SetChecked(textOverridden);
        for (const RCPtr<LButton>* button : {&m_clientOverride, &m_textOverride})
            Settle(RCPtr<LControl>(button->Get()), true, kHorizontal);
        if (m_nonClientListPanel)
            m_nonClientListPanel->SetNonClientList(m_nonClientList, true, listOverridden);
        // This panel has no switch of its own for the list, so an empty member is what records
        // that the entry does not override it. It is cleared only after the list panel has been
        // given the contents' list to show.
        if (!listOverridden)
            m_nonClientList = nullptr;
    }
    if (m_clientPart) {
        const DockedPartPlacement& placement = m_clientPart->GetPlacement();
        Show(m_clientOffsets[kClientBottom], placement.offsetBottom);
        Show(m_clientOffsets[kClientLeft], placement.offsetLeft);
        Show(m_clientOffsets[kClientRight], placement.offsetRight);
        Show(m_clientOffsets[kClientTop], placement.offsetTop);
    }
    ShowText(inheritedFont);
    // Runs after ShowText because the layout depends on the enabled switch set there, and before
    // the flag is cleared so that the layout changes are not taken for edits.
    OnOverrideChange(kNoSender, kNoNotification);
    m_updating = false;
    return 0;
}

// The contents' parts; in override-look mode each part the entry overrides is its override.
void LLookEditPanel::LoadParts(const ConstRCPtr<LLookDescriptor>& look, bool& clientOverridden, bool& listOverridden,
                               bool& textOverridden)
{
    // An empty look leaves all three parts empty and all three flags false, as SetLook prepared
    // them.
    if (!look)
        return;
    // The contents' parts are loaded first and then replaced one by one. With only the text
    // overridden, the client part and the list still show the contents' values.
    look->GetBaseParts(m_clientPart, m_nonClientList, m_text);
    if (!m_overrideMode)
        return;
    clientOverridden = static_cast<bool>(look->GetClientPartOverride());
    listOverridden = static_cast<bool>(look->GetNonClientListOverride());
    textOverridden = static_cast<bool>(look->GetTextOverride());
    if (clientOverridden)
        m_clientPart = look->GetClientPartOverride();
    if (listOverridden)
        m_nonClientList = look->GetNonClientListOverride();
    if (textOverridden)
        m_text = look->GetTextOverride();
}

void LLookEditPanel::ShowText(const ConstRCPtr<LFontDescriptor>& inheritedFont)
{
    // Text counts as off in two cases: there is no descriptor, or it is the shared
    // NoLookTextDescriptor, by which an override removes the contents' text.
    const bool enabled = m_text && m_text != NoLookTextDescriptor();
    if (m_textEnabled)
        m_textEnabled->SetChecked(enabled);
    ShowPlacement(enabled ? m_text->GetPlacement() : DefaultPlacement());
    if (enabled && m_color && m_text->GetTextPart() && m_text->GetTextPart()->GetColorizer())
        m_color->SetColor(m_text->GetTextPart()->GetColorizer()->GetColor());
    if (!m_font)
        return;
    // The font panel gets copies, so changing its selection cannot alter the descriptor held by
    // the look. Without a font of its own, the text starts from a new descriptor.
    const RCPtr<LFontDescriptor> font =
        enabled && m_text->GetFont() ? m_text->GetFont()->Clone() : RCPtr<LFontDescriptor>(new LFontDescriptor());
    m_font->SetFontSelection(font, RCPtr<LFontDescriptor>(inheritedFont ? inheritedFont->Clone() : nullptr),
                             RCPtr<LFontDescriptor>(), false);
}

void LLookEditPanel::ShowPlacement(const TextPlacement& placement)
{
    // One axis per TextEdge value: left and right take x, top and bottom take y. For edge 1, the
    // right one, start is false, so relOffset1 and absOffset1 of x are shown.
    const TextPlacementAxis* axes[] = {&placement.x, &placement.x, &placement.y, &placement.y};
    for (int32_t edge = 0; edge < kTextEdgeCount; ++edge) {
        const bool start = edge == kTextLeft || edge == kTextTop;
        Show(m_textRelative[edge], start ? axes[edge]->relOffset0 : axes[edge]->relOffset1);
        Show(m_textAbsolute[edge], start ? axes[edge]->absOffset0 : axes[edge]->absOffset1);
    }
    Show(m_hAlignment, placement.x.alignment);
    Show(m_vAlignment, placement.y.alignment);
}

// The inverse of ShowPlacement: the braces must list the values in the order of the axis fields.
// Relative values and alignments are narrowed to float, absolute ones are taken as whole numbers.
TextPlacement LLookEditPanel::ReadPlacement() const
{
    TextPlacement placement;
    placement.x = {float(ValueOf(m_textRelative[kTextLeft])), WholeValueOf(m_textAbsolute[kTextLeft]),
                   float(ValueOf(m_textRelative[kTextRight])), WholeValueOf(m_textAbsolute[kTextRight]),
                   float(ValueOf(m_hAlignment))};
    placement.y = {float(ValueOf(m_textRelative[kTextTop])), WholeValueOf(m_textAbsolute[kTextTop]),
                   float(ValueOf(m_textRelative[kTextBottom])), WholeValueOf(m_textAbsolute[kTextBottom]),
                   float(ValueOf(m_vAlignment))};
    return placement;
}

// ---------------------------------------------------------------- handlers

int LLookEditPanel::OnOverrideChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>&)
{
    const RCPtr<LControl> self(this);
    const bool clientOn = IsChecked(m_clientOverride);
    // Each section closes down to its header with its contents.
    Expand(m_clientArea, clientOn);
    // The header comes with the outer section, while the position panel and the part editor are
    // closed separately inside it.
    Expand(m_clientPosition, clientOn);
    if (m_partPanel)
        m_partPanel->SetCollapsed(!clientOn);
    const bool textOn = IsChecked(m_textOverride);
    // Editing needs both switches. With the override on and the text disabled, the enabled switch
    // stays visible so that text can be turned on again, while the edit panel and the copy button
    // are hidden.
    const bool textEdited = textOn && IsChecked(m_textEnabled);
    if (m_copyToOthers)
        m_copyToOthers->SetVisible(textEdited);
    Expand(m_textDescriptor, textEdited);
    Expand(m_textEdit, textEdited);
    if (m_textEnabled)
        m_textEnabled->SetVisible(textOn);
    // Both sides are compared as the same base type. The test for an empty sender comes first, so
    // the call from SetLook cannot match an absent button and stays a pure layout update.
    const LNotificationDistributor* sender = distributor.Get();
    if (sender && (sender == static_cast<LNotificationDistributor*>(m_textOverride.Get()) ||
                   sender == static_cast<LNotificationDistributor*>(m_textEnabled.Get())))
        OnLookValueChange(distributor, kNoNotification);
    return 1;
}

// Rebuilds all three parts from the controls whichever one changed, so the members match the panel
// as a whole. The handler ignores its sender, and OnOverrideChange can therefore call it directly.
int LLookEditPanel::OnLookValueChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_updating)
        return 1;
    const RCPtr<LControl> self(this);
    // BuildClientPart may still read the previous m_clientPart, which is replaced only once the
    // new part has been built.
    m_clientPart = IsChecked(m_clientOverride) ? BuildClientPart() : ConstRCPtr<LDockedPart>();
    m_nonClientList = nullptr;
    if (m_nonClientListPanel)
        m_nonClientListPanel->GetNonClientList(m_nonClientList);
    if (!IsChecked(m_textOverride))
        m_text = nullptr;
    else if (IsChecked(m_textEnabled))
        m_text = BuildText();
    else
        m_text = m_overrideMode ? NoLookTextDescriptor() : ConstRCPtr<LLookTextDescriptor>();
    // Sent last, so an owner that reads the parts while handling it gets the new ones.
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

int LLookEditPanel::OnCopyToAllOtherLooksClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Carries no payload; the members are left as the last load or edit set them.
    SendControlNotification(kCopyTextNotification, ConstRCPtr<LRefCountedObject>());
    return 0;
}

ConstRCPtr<LDockedPart> LLookEditPanel::BuildClientPart() const
{
    ConstRCPtr<LVisualPartDescriptor> part;
    if (m_partPanel)
        m_partPanel->GetPartDescriptor(part);
    // When the part editor yields nothing, the visual part of the previous client part is kept and
    // only the offsets are new.
    if (!part && m_clientPart)
        part = m_clientPart->GetPart();
    return LDockedPart::Create(part, DockedPartPlacement::AllEdges(
                                         WholeValueOf(m_clientOffsets[kClientLeft]), WholeValueOf(m_clientOffsets[kClientTop]),
                                         WholeValueOf(m_clientOffsets[kClientRight]),
                                         WholeValueOf(m_clientOffsets[kClientBottom])));
}

ConstRCPtr<LLookTextDescriptor> LLookEditPanel::BuildText() const
{
    // Without a colour panel the default-constructed colour is used.
    ColorF color;
    if (m_color)
        m_color->GetColor(color);
    const ConstRCPtr<LColorizer> colorizer = LColorizer::GetAnonymousColorizer(color, kSolid);
    // The text colour is stored as a visual part of one colour, the form from which ShowText reads
    // it back through the part's colorizer.
    const ConstRCPtr<LVisualPartDescriptor> part =
        LVisualPartDescriptor::GetAnonymousColorPart(colorizer, kTextPartSize, ResizeType::Stretch, 1.0f, ImageReference());
    RCPtr<LFontDescriptor> font;
    bool inherits = false;
    if (m_font)
        m_font->GetFontSelection(font, inherits);
    return ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(ReadPlacement(), part, ConstRCPtr<LFontDescriptor>(font)));
}

HRESULT LLookEditPanel::GetLookDescriptor(RCPtr<LLookDescriptor>& look) const
{
    if (m_overrideMode)
        return E_INVALIDARG;
    const ConstRCPtr<LLookDescriptorBase> content =
        LLookDescriptorBase::GetAnonymousLook(m_clientPart, m_nonClientList, m_text);
    // Success can still give an empty look, when no content came back for the three parts, so
    // callers must test the pointer as well as the result.
    look = content ? RCPtr<LLookDescriptor>(new LLookDescriptor(content)) : RCPtr<LLookDescriptor>();
    return S_OK;
}

HRESULT LLookEditPanel::ApplyOverrides(const RCPtr<LLookDescriptor>& look) const
{
    if (!look || !m_overrideMode)
        return E_INVALIDARG;
    // After a load, m_clientPart and m_text may hold the contents' values shown for parts that are
    // not overridden. The switches filter them out here, so those values are not written as
    // overrides. The list needs no such test, since SetLook has already emptied it when it is not
    // overridden.
    return look->SetOverrides(IsChecked(m_clientOverride) ? m_clientPart : ConstRCPtr<LDockedPart>(), m_nonClientList,
                              IsChecked(m_textOverride) ? m_text : ConstRCPtr<LLookTextDescriptor>());
}

} // namespace KX
