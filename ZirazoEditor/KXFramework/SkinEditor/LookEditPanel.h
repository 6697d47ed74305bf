#pragma once
// KX::LLookEditPanel ("Framework.LookEditorPanel", "Framework.ControlEditorDialog.LookEditorPanel"):
// the control editor's panel for one look of a control: its client part with the four client
// offsets, its non-client list (an embedded non-client list panel) and its text descriptor (the
// text rectangle's relative and absolute edges, the alignments, the colour and the font).
//
// In original-look mode the panel edits the contents of a look and its two override switches are
// on and hidden. In override-look mode it edits what the look entry puts in place of its
// contents: each switch says whether the entry overrides that part, and a part it does not
// override shows the contents' value. The owner loads a look with SetLook, hears NID_VALUE_CHANGE
// (no payload) after each edit, builds the look from the original-look panel (GetLookDescriptor)
// and lets the override-look panel write its overrides into it (ApplyOverrides).
// NID_COPY_TEXT_DESCRIPTOR_REQ asks the owner to copy the shown text descriptor (GetText) to the
// control's other looks.

#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/SkinEditor/ColorizerColorSelectorPanel.h"
#include "KXFramework/SkinEditor/FontSelectionPanel.h"
#include "KXFramework/SkinEditor/NonClientListEditPanel.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/SkinEditor/PartEditPanel.h"

namespace KX {

class LLookEditPanel : public LViewWithHandler<LLookEditPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.LookEditorPanel";
    static constexpr char16_t kDialogSkinClassName[] = u"Framework.ControlEditorDialog.LookEditorPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLookEditPanel";
    static constexpr char16_t kCopyTextNotification[] = u"NID_COPY_TEXT_DESCRIPTOR_REQ";
    // The string of the part editor's header label.
    static constexpr char16_t kClientAreaLabelId[] = u"LABEL_CLIENT_AREA_DEFINITION";
    static constexpr double kOffsetLimit = 9999.0;
    static constexpr double kAlignmentStep = 0.005;

    // The text rectangle's edges, in the order of a text placement's values on each axis.
    enum TextEdge : int32_t { kTextLeft = 0, kTextRight, kTextTop, kTextBottom, kTextEdgeCount };
    // The client offsets.
    enum ClientEdge : int32_t { kClientLeft = 0, kClientTop, kClientRight, kClientBottom, kClientEdgeCount };

    LLookEditPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // S_OK; the base's failure code; E_FAIL when binding raised a runtime error.
    HRESULT Initialize() override;

    // Loads the look (may be empty) in original-look or override-look mode; the inherited font is
    // the one the edited control inherits, shown by the font panel for unset properties. Sends
    // nothing. 0.
    int SetLook(const ConstRCPtr<LLookDescriptor>& look, bool overrideMode, const ConstRCPtr<LFontDescriptor>& inheritedFont);
    // A new look entry over the shared look of the panel's three parts (empty without a client
    // part); E_INVALIDARG in override-look mode, the output untouched.
    HRESULT GetLookDescriptor(RCPtr<LLookDescriptor>& look) const;
    // Writes the panel's three overrides into the entry; E_INVALIDARG (nothing changed) for no
    // entry or in original-look mode.
    HRESULT ApplyOverrides(const RCPtr<LLookDescriptor>& look) const;

    // The three parts the panel shows, as its last load or edit left them.
    const ConstRCPtr<LDockedPart>& GetClientPart() const noexcept { return m_clientPart; }
    const ConstRCPtr<LNonClientList>& GetNonClientList() const noexcept { return m_nonClientList; }
    const ConstRCPtr<LLookTextDescriptor>& GetText() const noexcept { return m_text; }
    bool IsOverrideMode() const noexcept { return m_overrideMode; }

    int OnOverrideChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnLookValueChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnCopyToAllOtherLooksClick(const RCPtr<LNotificationDistributor>& distributor,
                                   const RCPtr<LNotification>& notification);

    const RCPtr<LPartEditPanel>& GetPartPanel() const noexcept { return m_partPanel; }
    const RCPtr<LNonClientListEditPanel>& GetNonClientListPanel() const noexcept { return m_nonClientListPanel; }
    const RCPtr<LButton>& GetClientOverrideButton() const noexcept { return m_clientOverride; }
    const RCPtr<LButton>& GetTextOverrideButton() const noexcept { return m_textOverride; }
    const RCPtr<LButton>& GetTextEnabledButton() const noexcept { return m_textEnabled; }
    const RCPtr<LButton>& GetCopyButton() const noexcept { return m_copyToOthers; }
    const RCPtr<LControl>& GetClientAreaPanel() const noexcept { return m_clientArea; }
    const RCPtr<LControl>& GetClientPositionPanel() const noexcept { return m_clientPosition; }
    const RCPtr<LControl>& GetTextDescriptorPanel() const noexcept { return m_textDescriptor; }
    const RCPtr<LControl>& GetTextEditPanel() const noexcept { return m_textEdit; }
    const RCPtr<LColorizerColorSelectorPanel>& GetColorPanel() const noexcept { return m_color; }
    const RCPtr<LFontSelectionPanel>& GetFontPanel() const noexcept { return m_font; }
    const RCPtr<LNumericUpDown>& GetClientOffset(ClientEdge edge) const noexcept { return m_clientOffsets[edge]; }
    const RCPtr<LNumericUpDown>& GetTextAbsolute(TextEdge edge) const noexcept { return m_textAbsolute[edge]; }
    const RCPtr<LNumericUpDown>& GetTextRelative(TextEdge edge) const noexcept { return m_textRelative[edge]; }
    const RCPtr<LNumericUpDown>& GetHAlignment() const noexcept { return m_hAlignment; }
    const RCPtr<LNumericUpDown>& GetVAlignment() const noexcept { return m_vAlignment; }

protected:
    ~LLookEditPanel() override;

private:
    void BindChildren();
    void BindTextChildren(const LControl& textDescriptor);
    void SetRanges();
    void ListenToChildren();
    void LoadParts(const ConstRCPtr<LLookDescriptor>& look, bool& clientOverridden, bool& listOverridden,
                   bool& textOverridden);
    void ShowText(const ConstRCPtr<LFontDescriptor>& inheritedFont);
    void ShowPlacement(const TextPlacement& placement);
    TextPlacement ReadPlacement() const;
    ConstRCPtr<LDockedPart> BuildClientPart() const;
    ConstRCPtr<LLookTextDescriptor> BuildText() const;
    bool IsChecked(const RCPtr<LButton>& button) const { return button && button->IsChecked(); }

    RCPtr<LControl> m_clientArea;
    RCPtr<LControl> m_clientHeader;
    RCPtr<LControl> m_clientPosition;
    RCPtr<LPartEditPanel> m_partPanel;
    RCPtr<LNonClientListEditPanel> m_nonClientListPanel;
    RCPtr<LControl> m_textDescriptor;
    RCPtr<LButton> m_clientOverride;
    RCPtr<LNumericUpDown> m_clientOffsets[kClientEdgeCount];
    RCPtr<LControl> m_textHeader;
    RCPtr<LButton> m_textEnabled;
    RCPtr<LButton> m_copyToOthers;
    RCPtr<LButton> m_textOverride;
    RCPtr<LControl> m_textEdit;
    RCPtr<LColorizerColorSelectorPanel> m_color;
    RCPtr<LFontSelectionPanel> m_font;
    RCPtr<LControl> m_textEdges[kTextEdgeCount];
    RCPtr<LNumericUpDown> m_textAbsolute[kTextEdgeCount];
    RCPtr<LNumericUpDown> m_textRelative[kTextEdgeCount];
    RCPtr<LNumericUpDown> m_hAlignment;
    RCPtr<LNumericUpDown> m_vAlignment;

    ConstRCPtr<LDockedPart> m_clientPart;
    ConstRCPtr<LNonClientList> m_nonClientList;
    ConstRCPtr<LLookTextDescriptor> m_text;
    bool m_overrideMode = false;
    bool m_updating = false;
};

} // namespace KX
