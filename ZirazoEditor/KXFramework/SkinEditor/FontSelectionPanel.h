#pragma once
// KX::LFontSelectionPanel ("Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel"): the
// control editor's panel for one font override. Each property (family, style, size with its
// relative flag, horizontal and vertical overflow) is either overridden or left unset; an unset
// one shows, disabled, the value that applies instead, from the parent control's font or from the
// application's. The host loads it with SetFontSelection, hears NID_VALUE_CHANGE (no payload)
// once per user change and never while loading, and reads the result back with GetFontSelection.

#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX {

class LFontSelectionPanel : public LViewWithHandler<LFontSelectionPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel";
    static constexpr char kQualifiedClassName[] = "KX::LFontSelectionPanel";
    // The host whose parent name turns the override buttons into the application font's labels.
    static constexpr char16_t kAppEditorDialogName[] = u"dialogAppSkinEditor";
    static constexpr int32_t kFamilyCount = 243;
    static constexpr int32_t kStyleCount = 16;
    static constexpr double kMinimumSize = -10.0;
    static constexpr double kMaximumSize = 96.0;

    LFontSelectionPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Binds the children, fills the lists and wires the handler; E_FAIL when a child is missing.
    HRESULT Initialize() override;

    // Loads the edited font (required) with the application and parent fonts (either may be
    // empty) and the choice of the parent's font; sends nothing.
    HRESULT SetFontSelection(const RCPtr<LFontDescriptor>& font, const RCPtr<LFontDescriptor>& appFont,
                             const RCPtr<LFontDescriptor>& parentFont, bool inheritsFromParent);
    // A new descriptor built from the panel, and whether unset properties come from the parent.
    HRESULT GetFontSelection(RCPtr<LFontDescriptor>& font, bool& inheritsFromParent) const;

    // The built-in families that are installed, in the built-in order; E_FAIL when none is.
    static HRESULT FillFontFamilyList(StringArrayT<char16_t, char>& families);
    // Appends the overflow names of axis 0 ("Clip", "Expand", "Wrap") or 1 ("Clip", "Expand");
    // E_FAIL, the array untouched, for another axis.
    static HRESULT FillTextOverflowList(int32_t axis, StringArrayT<char16_t, char>& names);
    static const char16_t* const* GetBuiltInFamilies() noexcept;
    static const char16_t* GetStyleName(int32_t style) noexcept;

    int OnControlChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    bool IsLoading() const noexcept { return m_loading; }

protected:
    ~LFontSelectionPanel() override = default;

private:
    struct Defaults {
        WideString family;
        float size{0.0f};
        int32_t style{0};
        int32_t xOverflow{0};
        int32_t yOverflow{0};
    };

    void BindChildren();
    void RegisterChildren();
    void FillCombo(LComboBox& combo, const StringArrayT<char16_t, char>& texts);
    bool IsInAppEditorDialog() const;
    void ApplyAppEditorLabels();
    const Defaults& CurrentDefaults() const;
    void SelectFamily(const WideString& family);
    void SetSize(double size);
    void LoadFamily(const LFontDescriptor& font, const Defaults& defaults);
    void LoadStyle(const LFontDescriptor& font, const Defaults& defaults);
    void LoadSize(const LFontDescriptor& font, const Defaults& defaults);
    void LoadOverflow(LButton& override, LComboBox& combo, int32_t value, int32_t fallback);
    bool Is(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LButton>& button) const;

    RCPtr<LButton> m_overrideName;
    RCPtr<LButton> m_overrideStyle;
    RCPtr<LButton> m_overrideSize;
    RCPtr<LButton> m_fromParent;
    RCPtr<LButton> m_fromApp;
    RCPtr<LButton> m_isRelative;
    RCPtr<LComboBox> m_fontBox;
    RCPtr<LComboBox> m_styleBox;
    RCPtr<LComboBox> m_xOverflowBox;
    RCPtr<LComboBox> m_yOverflowBox;
    RCPtr<LButton> m_overrideXOverflow;
    RCPtr<LButton> m_overrideYOverflow;
    RCPtr<LNumericUpDown> m_sizeBox;
    Defaults m_appDefaults;
    Defaults m_parentDefaults;
    RCPtr<LFontDescriptor> m_parentFont;
    bool m_loading{false};
};

} // namespace KX
