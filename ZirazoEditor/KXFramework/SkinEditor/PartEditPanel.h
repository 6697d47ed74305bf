#pragma once
// KX::LPartEditPanel ("Framework.PartPanel"): edits one visual part: its name, its image file, the
// offset of the part in that image, its size, resize type (stretch, tile, center), colorizer and
// alpha modulation (through a colorizer edit panel) and whether it has an alpha mask. Parts are
// shared values: every edit asks the registry for the part of the values on screen. The owner
// loads a part with SetPartDescriptor, hears NID_VALUE_CHANGE (no payload) once per user change
// and reads the part back with GetPartDescriptor. The name box's context menu renames a part.
//
// An image that cannot be read (missing, no picture, 0 x 0) counts as no image: the size and
// offset ranges go to 1..9999 and 0..9999. Decoded image sizes are kept per path.

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/SkinEditor/ColorizerEditPanel.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Controls/Panel.h"

namespace KX {

class LPartEditPanel : public LViewWithHandler<LPartEditPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.PartPanel";
    static constexpr char kQualifiedClassName[] = "KX::LPartEditPanel";
    static constexpr char16_t kRenameItemLabel[] = u"Rename Part...";
    static constexpr char16_t kRenameNotification[] = u"NID_RENAME_COMPONENT";
    static constexpr char16_t kRenameKind[] = u"Visual Part";
    static constexpr char16_t kRenameDialogName[] = u"dialogRenameSkin";
    // Raised by Initialize when the rename item's notification name cannot be bound.
    static constexpr char kRenameBindingError[] = "Failed Result : KXRESULT = 80004005 : "
                                                  "KX::LPartEditPanel::Initialize : "
                                                  "ZirazoEditor/KXFramework/Controls/PartEditPanel : Line 111";
    static constexpr int32_t kNoImageLimit = 9999;

    LPartEditPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    // S_OK; the base's failure code; E_FAIL when binding raised a runtime error.
    HRESULT Initialize() override;
    HRESULT ReleaseInternalReferences() override;

    // The registry's part for the values on screen; also shows its name in the name box.
    void GetPartDescriptor(ConstRCPtr<LVisualPartDescriptor>& part);
    // Loads a part (none: the default 16 x 16 tiled opaque black part); sends nothing.
    void SetPartDescriptor(const ConstRCPtr<LVisualPartDescriptor>& part);
    // Collapses the whole panel, or expands it.
    void SetCollapsed(bool collapsed);
    // Expands (true) or collapses the editor sections.
    void ShowSections(bool show);
    // Refits the size and offset ranges to the image (or to 1..9999 without one).
    void UpdateSizeLimits();

    // The width and height of the picture at a resolved path, decoded once per path; false (and
    // 0 x 0) when it cannot be read or is empty.
    static bool GetImageSize(const WideString& path, int32_t& width, int32_t& height);
    // Forgets the decoded sizes (a picture was rewritten).
    static void ClearImageSizeCache();

    int OnPartControlChanged(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification);
    int OnExpandCollapse(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnRenameComponent(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LComboBox>& GetNameBox() const noexcept { return m_nameBox; }
    const RCPtr<LButton>& GetExpandButton() const noexcept { return m_expand; }
    const RCPtr<LButton>& GetUsesImageButton() const noexcept { return m_usesImage; }
    const RCPtr<LButton>& GetUsesAlphaMaskButton() const noexcept { return m_usesAlphaMask; }
    const RCPtr<LComboBox>& GetImageBox() const noexcept { return m_imageBox; }
    const RCPtr<LComboBox>& GetResizeTypeBox() const noexcept { return m_resizeType; }
    const RCPtr<LNumericUpDown>& GetOffsetXUpDown() const noexcept { return m_offsetX; }
    const RCPtr<LNumericUpDown>& GetOffsetYUpDown() const noexcept { return m_offsetY; }
    const RCPtr<LNumericUpDown>& GetWidthUpDown() const noexcept { return m_width; }
    const RCPtr<LNumericUpDown>& GetHeightUpDown() const noexcept { return m_height; }
    const RCPtr<LColorizerEditPanel>& GetColorizerPanel() const noexcept { return m_colorizer; }

protected:
    ~LPartEditPanel() override;

private:
    // Initialize's steps; the first two throw std::runtime_error for a child the skin lacks.
    void FindSectionChildren();
    void FindValueChildren();
    void ListenToPartControls();
    void GiveNameBoxItsMenu();

    WideString ResolvedImagePath() const;
    // UpdateSizeLimits without suspending the up-downs' registrations (the caller has).
    void ApplySizeLimits();
    void SelectFirstMatch(LComboBox& box, const WideString& text);
    void RefillNameBox();
    void SendValueChange();

    RCPtr<LControl> m_header;
    RCPtr<LControl> m_nameAndButton;
    RCPtr<LButton> m_expand;
    RCPtr<LComboBox> m_nameBox;
    RCPtr<LControl> m_partEditor;
    RCPtr<LControl> m_alphaMaskHeader;
    RCPtr<LControl> m_alphaMaskEditor;
    RCPtr<LButton> m_usesAlphaMask;
    RCPtr<LColorizerEditPanel> m_colorizer;
    RCPtr<LControl> m_imageHeader;
    RCPtr<LControl> m_imageEditor;
    RCPtr<LButton> m_usesImage;
    RCPtr<LNumericUpDown> m_offsetX;
    RCPtr<LNumericUpDown> m_offsetY;
    RCPtr<LControl> m_sizePanel;
    RCPtr<LNumericUpDown> m_width;
    RCPtr<LNumericUpDown> m_height;
    RCPtr<LControl> m_resizePanel;
    RCPtr<LComboBox> m_resizeType;
    RCPtr<LComboBox> m_imageBox;
    bool m_updating = false;
    bool m_eventTargetHeld = false;
};

} // namespace KX
