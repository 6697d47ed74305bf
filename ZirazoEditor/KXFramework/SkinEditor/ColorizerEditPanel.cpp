/*
 * Binds the panel's child controls, turns their state into a colorizer on request and spreads a
 * given colorizer back over them. Initialize does the binding, so it comes before any exchange of
 * values. A user change reaches one of two handlers, which notify the owner; the owner then pulls
 * the result with GetColorizer. SetColorizer raises m_updating while it writes, and the handlers
 * stay silent as long as it is set. The enable button and the fill type together decide which
 * sections are open.
 */
#include "KXFramework/SkinEditor/ColorizerEditPanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/SkinEditor/ControlEditorChildren.h"
#include "KXFramework/SkinEditor/SectionSteps.h"

#include <stdexcept>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LColorizerEditPanel::Initialize";
constexpr char kSource[] = "ColorizerEditPanel";

// Callers pass their own __LINE__, so a binding error points at the lookup that failed and not at
// this helper.
template <class T>
RCPtr<T> Child(const LControl& parent, const char16_t* name, int line)
{
    return ControlEditorChildren::Bind<T>(parent, name, kInitialize, kSource, line);
}

void Expand(LControl* control)
{
    SectionSteps::Expand(RCPtr<LControl>(control), true);
}

void Collapse(LControl* control)
{
    SectionSteps::Expand(RCPtr<LControl>(control), false);
}

// An unbound up-down counts as 0.0, which lets GetColorizer read the points without testing each
// pointer.
double ValueOf(const LNumericUpDown* upDown)
{
    return upDown != nullptr ? upDown->GetCurrentValue() : 0.0;
}

} // namespace

LColorizerEditPanel::~LColorizerEditPanel() = default;

HRESULT LColorizerEditPanel::Initialize()
{
    const HRESULT result = LPanel::Initialize();
    if (Failed(result))
        return result;
    CreateHandler();
    try {
        // Lookups go through containers bound earlier, so a container must stay ahead of its
        // children in this sequence.
        m_editPanel = Child<LControl>(*this, u"panelEditColorizer", __LINE__);
        m_header = Child<LControl>(*this, u"panelHeader", __LINE__);
        m_enabled = Child<LButton>(*m_header, u"buttonEnabled", __LINE__);
        m_fillTypePanel = Child<LControl>(*m_editPanel, u"panelFillType", __LINE__);
        m_fillType = Child<LComboBox>(*m_fillTypePanel, u"comboBoxFillType", __LINE__);
        m_colorSelector = Child<LColorizerColorSelectorPanel>(*m_editPanel, u"colorSelector", __LINE__);
        m_gradientPanel = Child<LControl>(*m_editPanel, u"gradientEditPanel", __LINE__);
        m_endColorSelector =
            Child<LColorizerColorSelectorPanel>(*m_gradientPanel, u"colorSelectorPanelGradientEndColor", __LINE__);
        m_alphaModPanel = Child<LControl>(*m_editPanel, u"panelAlphaMod", __LINE__);
        m_alphaMod = Child<LNumericUpDown>(*m_alphaModPanel, u"numericUpDownAlphaMod", __LINE__);
        // The start and end groups use the same child names, numericUpDownX and numericUpDownY;
        // only the container tells them apart.
        const RCPtr<LControl> start = Child<LControl>(*m_gradientPanel, u"xyValuesPanelGradientStart", __LINE__);
        m_startX = Child<LNumericUpDown>(*start, u"numericUpDownX", __LINE__);
        m_startY = Child<LNumericUpDown>(*start, u"numericUpDownY", __LINE__);
        const RCPtr<LControl> end = Child<LControl>(*m_gradientPanel, u"xyValuesPanelGradientEnd", __LINE__);
        m_endX = Child<LNumericUpDown>(*end, u"numericUpDownX", __LINE__);
        m_endY = Child<LNumericUpDown>(*end, u"numericUpDownY", __LINE__);

        // The step of 0.005 needs three decimal places: one step up from 0.5 is 0.505.
        m_alphaMod->SetRange(0.0, 1.0, 0);
        m_alphaMod->SetDecimalPlaces(3);
        m_alphaMod->increment = 0.005;
        for (LNumericUpDown* point : {m_startX.Get(), m_startY.Get(), m_endX.Get(), m_endY.Get()}) {
            point->SetRange(-9999.0, 9999.0, 0);
            point->SetDecimalPlaces(3);
            point->SetValue(0.0);
        }
        // The points now run from (0, 0) to (0, 1), so a gradient picked before any point is
        // edited has two distinct ends.
        m_endY->SetValue(1.0);

        // Listening starts after the defaults are set, so those writes do not reach the handlers.
        // These two controls also change which sections show and therefore share a handler of
        // their own.
        Listen(RCPtr<LControl>(m_enabled.Get()), NID_VALUE_CHANGE, &LColorizerEditPanel::OnEnableOrFillTypeChanged);
        Listen(RCPtr<LControl>(m_fillType.Get()), NID_SELECTION_CHANGE, &LColorizerEditPanel::OnEnableOrFillTypeChanged);
        for (LControl* control : {static_cast<LControl*>(m_startX.Get()), static_cast<LControl*>(m_startY.Get()),
                                  static_cast<LControl*>(m_endX.Get()), static_cast<LControl*>(m_endY.Get()),
                                  static_cast<LControl*>(m_colorSelector.Get()),
                                  static_cast<LControl*>(m_endColorSelector.Get()),
                                  static_cast<LControl*>(m_alphaMod.Get())})
            Listen(RCPtr<LControl>(control), NID_VALUE_CHANGE, &LColorizerEditPanel::OnValueChanged);
    } catch (const std::runtime_error&) {
        // A failure part-way leaves the members bound so far set and the later ones null.
        return E_FAIL;
    }
    UpdateSections(false);
    m_updating = false;
    return S_OK;
}

// The gradient section follows the fill type as well as the flag: with expand true, index 0
// (solid) collapses it and index 1 opens it. The alpha modulation panel is not touched here.
void LColorizerEditPanel::UpdateSections(bool expand)
{
    if (expand) {
        Expand(m_colorSelector.Get());
        Expand(m_fillTypePanel.Get());
        if (m_fillType && m_fillType->GetSelectedIndex() >= 1)
            Expand(m_gradientPanel.Get());
        else
            Collapse(m_gradientPanel.Get());
    } else {
        Collapse(m_colorSelector.Get());
        Collapse(m_gradientPanel.Get());
        Collapse(m_fillTypePanel.Get());
    }
}

void LColorizerEditPanel::SendValueChange()
{
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
}

// Sections are brought up to date even while m_updating is set; only the notification is held
// back.
int LColorizerEditPanel::OnEnableOrFillTypeChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    UpdateSections(m_enabled && m_enabled->IsChecked());
    if (!m_updating)
        SendValueChange();
    return 1;
}

int LColorizerEditPanel::OnValueChanged(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (!m_updating)
        SendValueChange();
    return 1;
}

// The result is cleared first, so both early exits hand back none. They also leave alphaModulation
// as the caller passed it: a caller that needs a value for the switched-off case must set one
// beforehand.
void LColorizerEditPanel::GetColorizer(ConstRCPtr<LColorizer>& colorizer, float& alphaModulation) const
{
    colorizer = ConstRCPtr<LColorizer>();
    if (!m_enabled || !m_enabled->IsChecked() || !m_colorSelector)
        return;
    ColorF color;
    m_colorSelector->GetColor(color);
    alphaModulation = static_cast<float>(ValueOf(m_alphaMod.Get()));
    // The list index serves directly as the colorizer type, so the order of the combo box entries
    // must match the LColorizer constants.
    const int32_t type = m_fillType ? m_fillType->GetSelectedIndex() : 0;
    // A solid colorizer is requested with a default end colour and zero points, whatever the
    // gradient controls still hold, so hidden leftovers do not make two equal solid fills differ.
    if (type == LColorizer::kSolid) {
        colorizer = LColorizer::GetAnonymousColorizer(color, LColorizer::kSolid, ColorF{}, 0, 0, 0, 0);
        return;
    }
    ColorF endColor;
    if (m_endColorSelector)
        m_endColorSelector->GetColor(endColor);
    colorizer = LColorizer::GetAnonymousColorizer(color, type, endColor, float(ValueOf(m_startX.Get())),
        float(ValueOf(m_startY.Get())), float(ValueOf(m_endX.Get())), float(ValueOf(m_endY.Get())));
}

void LColorizerEditPanel::SetColorizer(const ConstRCPtr<LColorizer>& colorizer, float alphaModulation)
{
    // Must be set before the first write below; otherwise a notification caused by a write would
    // go out to the owner as a user change.
    m_updating = true;
    if (m_alphaMod)
        m_alphaMod->SetValue(alphaModulation);
    if (m_enabled)
        m_enabled->SetChecked(static_cast<bool>(colorizer));
    // With no colorizer, the fill type, colours and points keep their earlier values. A solid one
    // likewise leaves the end colour and points alone.
    if (colorizer) {
        const int32_t type = colorizer->GetType();
        if (type == LColorizer::kSolid) {
            if (m_fillType)
                m_fillType->SetSelectedIndex(0);
            if (m_colorSelector)
                m_colorSelector->SetColor(colorizer->GetColor());
        } else if (type == LColorizer::kLinearGradient || type == LColorizer::kRadialGradient) {
            if (m_fillType)
                m_fillType->SetSelectedIndex(type);
            if (m_colorSelector)
                m_colorSelector->SetColor(colorizer->GetColor());
            if (m_endColorSelector)
                m_endColorSelector->SetColor(colorizer->GetEndColor());
            if (m_startX) {
                m_startX->SetValue(colorizer->GetStartX());
                m_startY->SetValue(colorizer->GetStartY());
                m_endX->SetValue(colorizer->GetEndX());
                m_endY->SetValue(colorizer->GetEndY());
            }
        }
    }
    // Called directly, so the sections match the final state whether or not the writes above led
    // to a handler call.
    UpdateSections(m_enabled && m_enabled->IsChecked());
    m_updating = false;
}

// Allowing it again only frees the button; the checked state stays as it was.
void LColorizerEditPanel::AllowDisable(bool allow)
{
    if (!m_enabled)
        return;
    if (!allow)
        m_enabled->SetChecked(true);
    m_enabled->SetEnabled(allow);
}

// Expanding a panel that is switched off opens the header alone, which keeps the enable button
// within reach.
void LColorizerEditPanel::SetCollapsed(bool collapsed)
{
    if (!collapsed && m_enabled && m_enabled->IsChecked()) {
        UpdateSections(true);
        Expand(m_header.Get());
        return;
    }
    UpdateSections(false);
    if (collapsed)
        Collapse(m_header.Get());
    else
        Expand(m_header.Get());
}

} // namespace KX
