#pragma once
// KX::LColorizerEditPanel ("Framework.ColorizorPanel"): edits the colorizer of one visual part:
// whether it has one, its fill type (solid, linear, radial), its colour, the gradient's end colour
// and points, and the alpha modulation. It keeps no colorizer: GetColorizer asks the registry for
// the one its controls describe. A user change sends NID_VALUE_CHANGE (no payload); SetColorizer
// shows values and sends nothing.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/SkinEditor/ColorizerColorSelectorPanel.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"

namespace KX {

class LColorizerEditPanel : public LViewWithHandler<LColorizerEditPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ColorizorPanel";
    static constexpr char kQualifiedClassName[] = "KX::LColorizerEditPanel";

    LColorizerEditPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // S_OK; the base's failure code; E_FAIL when binding raised an error.
    HRESULT Initialize() override;

    // The colorizer the controls describe, or none when switched off; the alpha modulation is
    // written only when it is on.
    void GetColorizer(ConstRCPtr<LColorizer>& colorizer, float& alphaModulation) const;
    // Shows the colorizer (none: switched off) and the alpha modulation; sends nothing.
    void SetColorizer(const ConstRCPtr<LColorizer>& colorizer, float alphaModulation);
    // Whether the user may switch the colorizer off; false also switches it on.
    void AllowDisable(bool allow);
    // Collapses the whole panel, header included, or expands it.
    void SetCollapsed(bool collapsed);
    // Expands (true) or collapses the colour, fill-type and gradient sections.
    void UpdateSections(bool expand);

    int OnEnableOrFillTypeChanged(const RCPtr<LNotificationDistributor>& distributor,
                                  const RCPtr<LNotification>& notification);
    int OnValueChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LButton>& GetEnableButton() const noexcept { return m_enabled; }
    const RCPtr<LComboBox>& GetFillTypeBox() const noexcept { return m_fillType; }
    const RCPtr<LColorizerColorSelectorPanel>& GetColorSelector() const noexcept { return m_colorSelector; }
    const RCPtr<LColorizerColorSelectorPanel>& GetEndColorSelector() const noexcept { return m_endColorSelector; }
    const RCPtr<LNumericUpDown>& GetAlphaModulationUpDown() const noexcept { return m_alphaMod; }
    const RCPtr<LNumericUpDown>& GetStartXUpDown() const noexcept { return m_startX; }
    const RCPtr<LNumericUpDown>& GetStartYUpDown() const noexcept { return m_startY; }
    const RCPtr<LNumericUpDown>& GetEndXUpDown() const noexcept { return m_endX; }
    const RCPtr<LNumericUpDown>& GetEndYUpDown() const noexcept { return m_endY; }
    const RCPtr<LControl>& GetHeaderPanel() const noexcept { return m_header; }
    const RCPtr<LControl>& GetFillTypePanel() const noexcept { return m_fillTypePanel; }
    const RCPtr<LControl>& GetGradientPanel() const noexcept { return m_gradientPanel; }
    const RCPtr<LControl>& GetAlphaModPanel() const noexcept { return m_alphaModPanel; }

protected:
    ~LColorizerEditPanel() override;

private:
    void SendValueChange();

    RCPtr<LColorizerColorSelectorPanel> m_colorSelector;
    RCPtr<LColorizerColorSelectorPanel> m_endColorSelector;
    RCPtr<LControl> m_alphaModPanel;
    RCPtr<LNumericUpDown> m_alphaMod;
    RCPtr<LNumericUpDown> m_startX;
    RCPtr<LNumericUpDown> m_startY;
    RCPtr<LNumericUpDown> m_endX;
    RCPtr<LNumericUpDown> m_endY;
    RCPtr<LComboBox> m_fillType;
    RCPtr<LButton> m_enabled;
    RCPtr<LControl> m_editPanel;
    RCPtr<LControl> m_gradientPanel;
    RCPtr<LControl> m_header;
    RCPtr<LControl> m_fillTypePanel;
    bool m_updating = false;
};

} // namespace KX
