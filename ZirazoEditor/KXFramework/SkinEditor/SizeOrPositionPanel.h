#pragma once
// KX::LSizeOrPositionPanel: the control editor's panel for one placement of one axis of a layout:
// a position ("...LayoutEditPanel.PositionPanel", chosen by the child comboBoxPositionToControl),
// a size ("...SizeToControlPanel") or a minimum or maximum size ("...MinMaxSizeToControlPanel",
// which becomes the size-limit mode by its load). The reference list offers the fixed choices
// and then the siblings; a size panel's sibling-type radio group (layout, width, height) says
// which of the sibling's extents a sibling reference means, and its sub-panel opens only while a
// sibling is chosen. The host loads the panel, hears NID_VALUE_CHANGE (no payload) once per user
// change and reads the placement back; the panel changes no layout itself.
//
// The layout keeps the docked flag of a position beside the position record, so the position
// load and read carry it as their own argument.

#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"

namespace KX {

class LSizeOrPositionPanel : public LViewWithHandler<LSizeOrPositionPanel, LPanel> {
public:
    static constexpr char16_t kPositionClassName[] = u"Framework.ControlEditorDialog.LayoutEditPanel.PositionPanel";
    static constexpr char16_t kSizeClassName[] = u"Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlPanel";
    static constexpr char16_t kSizeLimitClassName[] =
        u"Framework.ControlEditorDialog.LayoutEditPanel.MinMaxSizeToControlPanel";
    static constexpr char kQualifiedClassName[] = "KX::LSizeOrPositionPanel";
    static constexpr char16_t kChildrenReference[] = u"Children";

    enum Mode : int32_t { kModeNone = -1, kModePosition = 0, kModeSize = 1, kModeSizeLimit = 2 };

    LSizeOrPositionPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Binds the children and fixes the mode at position or size; E_FAIL when a sibling-type
    // button (or another child the mode needs) is missing.
    HRESULT Initialize() override;

    // Position panels only (E_FAIL otherwise).
    HRESULT SetPositionPlacement(const PositionPlacement& placement, bool docked,
                                 const StringArrayT<char16_t, char>& siblings, bool topLevel);
    // Any mode but position (E_FAIL there); the mode becomes size.
    HRESULT SetSizePlacement(const SizePlacement& placement, const StringArrayT<char16_t, char>& siblings, bool topLevel);
    // Any mode but position (E_FAIL there); the mode becomes size limit. The second argument is
    // not looked at.
    HRESULT SetSizeLimitPlacement(const LimitPlacement& placement, const StringArrayT<char16_t, char>& unused);

    // Each reads back in its own mode and returns E_FAIL, the record untouched, in another.
    HRESULT GetPositionPlacement(PositionPlacement& placement, bool& docked) const;
    HRESULT GetSizePlacement(SizePlacement& placement) const;
    HRESULT GetSizeLimitPlacement(LimitPlacement& placement) const;

    int OnControlChanged(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    int32_t GetMode() const noexcept { return m_mode; }
    int32_t GetFixedEntryCount() const noexcept { return m_fixedEntries; }
    const RCPtr<LComboBox>& GetReferenceList() const noexcept { return m_referenceList; }

protected:
    ~LSizeOrPositionPanel() override = default;

private:
    void BindChildren();
    void BindSiblingTypes();
    void ListenForChange(const RCPtr<LControl>& child, const WideChar* name);
    void SetBoxes(float relOffset, double absOffset);
    void FillReferences(std::initializer_list<const char16_t*> fixed, const StringArrayT<char16_t, char>& siblings);
    void SelectReference(const WideString& name);
    void ShowSiblingTypes(bool show);
    void ReadOffsets(float& relOffset, double& absOffset) const;
    static void SetValue(LControl& box, double value);
    static double GetValue(const LControl& box);

    RCPtr<LComboBox> m_referenceList;
    RCPtr<LButton> m_docked;
    RCPtr<LNumericUpDown> m_anchor;
    RCPtr<LNumericUpDown> m_absolute;
    RCPtr<LNumericUpDown> m_relative;
    RCPtr<LControl> m_siblingTypes;
    RCPtr<LButton> m_toLayout;
    RCPtr<LButton> m_toWidth;
    RCPtr<LButton> m_toHeight;
    int32_t m_mode{kModeNone};
    int32_t m_fixedEntries{0};
    bool m_loading{false};
};

} // namespace KX
