#pragma once
// KX::LZirazoTagsEditorPanel ("ZirazoEditor.ZirazoEditPanel.TagsEditPanel"): up to three tags for
// a preset. One toggle button per bank name, cloned from the skin's "templateTagButton" and named
// "tagButton0" to "tagButton23", flows in rows under "tagsLabel"; every change of the checked set
// that stands is sent as NID_SELECTION_CHANGE. A fourth tag switches itself off again at once.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Panel.h"
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"
#include "Panel/UI/ViewWithHandler.h"

#include <vector>

namespace KX {

class LZirazoTagsEditorPanel : public LViewWithHandler<LZirazoTagsEditorPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.ZirazoEditPanel.TagsEditPanel";
    static constexpr uint32_t kMaxTags = kZirazoTagSlotCount;
    static constexpr double kGap = 8.0;

    LZirazoTagsEditorPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;
    // The panel's own layout, then the buttons flowed again for its width.
    HRESULT UpdateLayout() override;

    // Checks the buttons of the set's numbers (0 and numbers past the buttons are passed over).
    void SetTags(const ZirazoTags& tags);
    // The checked buttons' numbers in ascending order, at most three.
    ZirazoTags GetTags() const;
    uint32_t CountCheckedTags() const;
    const std::vector<RCPtr<LButton>>& GetTagButtons() const noexcept { return m_buttons; }
    void LayoutTagButtons();
    void KeepRowsInView(double bottom);

    int OnTagButtonValueChanged(const RCPtr<LNotificationDistributor>& distributor,
                                const RCPtr<LNotification>& notification);

protected:
    ~LZirazoTagsEditorPanel() override = default;

private:
    void BuildTagButtons();

    RCPtr<LLabel> m_label;
    RCPtr<LButton> m_template;
    ConstRCPtr<LControlDescriptor> m_templateDescriptor;
    std::vector<RCPtr<LButton>> m_buttons;
};

} // namespace KX
