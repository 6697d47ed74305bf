#pragma once
// KX::LColorizerColorSelectorPanel ("Framework.ControlEditorDialog.ColorSelectorPanel"): the look
// editor's colour picker. One colour shows three ways at once: a drop-down of 141 named colours
// with swatches, an eight-digit AARRGGBB text and four up-downs R, G, B, A (0 to 255). A user
// change in any of them brings the other two into line and sends NID_VALUE_CHANGE (no payload)
// through the panel; the owner then reads GetColor. SetColor shows a colour and sends nothing.
//
// All panels share one list of swatches (one entry per named colour); the first Initialize that
// finds it empty fills it, and it is emptied when a panel goes while nobody else holds the list.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/CheckedComboBox.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Utilities/Storage/ColorF.h"
#include "KXFramework/Utilities/Storage/LRCPtrArray.h"

#include <array>
#include <cstdint>

namespace KX {

class LColorizer;

class LColorizerColorSelectorPanel : public LViewWithHandler<LColorizerColorSelectorPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ControlEditorDialog.ColorSelectorPanel";
    static constexpr char kQualifiedClassName[] = "KX::LColorizerColorSelectorPanel";
    static constexpr int32_t kNamedColorCount = 141;
    static constexpr char16_t kHexCharacters[] = u"0123456789ABCDEF";

    struct NamedColor {
        const char16_t* name;
        uint32_t argb;
    };
    // The named colours in list order.
    static const std::array<NamedColor, kNamedColorCount>& NamedColors();

    using SwatchList = LRCPtrArray<LRefCountedObject>;
    // The list shared by every panel (entries are LTaggableConstWrapper around a swatch bitmap).
    static const RCPtr<SwatchList>& GetSharedColorList();

    LColorizerColorSelectorPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // S_OK; the base's failure code (nothing bound); E_FAIL when binding or filling raised an error.
    HRESULT Initialize() override;

    // The colour of the four up-downs.
    void GetColor(ColorF& color) const;
    // Shows the colour in every control; sends nothing.
    void SetColor(const ColorF& color);

    int OnControlChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LCheckedComboBox>& GetComboBox() const noexcept { return m_comboBox; }
    const RCPtr<LTextBox>& GetTextBox() const noexcept { return m_textBox; }
    const RCPtr<LNumericUpDown>& GetUpDownR() const noexcept { return m_r; }
    const RCPtr<LNumericUpDown>& GetUpDownG() const noexcept { return m_g; }
    const RCPtr<LNumericUpDown>& GetUpDownB() const noexcept { return m_b; }
    const RCPtr<LNumericUpDown>& GetUpDownA() const noexcept { return m_a; }

protected:
    ~LColorizerColorSelectorPanel() override;

private:
    RCPtr<LCheckedComboBox> m_comboBox;
    RCPtr<LTextBox> m_textBox;
    RCPtr<LControl> m_hexPanel;
    RCPtr<LControl> m_rgbPanel;
    RCPtr<LNumericUpDown> m_r;
    RCPtr<LNumericUpDown> m_g;
    RCPtr<LNumericUpDown> m_b;
    RCPtr<LNumericUpDown> m_a;
    bool m_updating = true;
};

} // namespace KX
