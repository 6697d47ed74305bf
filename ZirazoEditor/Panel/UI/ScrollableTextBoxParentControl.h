#pragma once
// KX::LScrollableTextBoxParentControl ("ZirazoEditor.Varn.Brevandel.ScrollableTextBoxParent"): the
// frame of a one-line text box with a search icon, the search field of the preset browser. The
// frame draws the box's outline and follows the inner box's own hover, drag, focus and enabled
// states with one of five looks, so that it reads as the box's border.

#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/TextBox.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LScrollableTextBoxParentControl : public LViewWithHandler<LScrollableTextBoxParentControl, LControl> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.Varn.Brevandel.ScrollableTextBoxParent";

    // The looks by index.
    static constexpr int32_t kLookNormal = 0;
    static constexpr int32_t kLookHover = 1;
    static constexpr int32_t kLookFocused = 2;
    static constexpr int32_t kLookFocusedHover = 3;
    static constexpr int32_t kLookDisabled = 4;
    static constexpr uint32_t kNamedLookCount = 5;

    LScrollableTextBoxParentControl(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Binds "textBox" and "searchIcon" and follows the box's condition changes.
    HRESULT Initialize() override;
    // The five names above; past them the control base's names.
    Text GetLookName(uint32_t index) const override;

    const RCPtr<LTextBox>& GetTextBox() const noexcept { return m_textBox; }
    const RCPtr<LLabel>& GetSearchIcon() const noexcept { return m_searchIcon; }

    // The look for the text box's conditions and whether it is enabled with its ancestors.
    static int32_t ChooseLook(uint32_t boxConditions, bool boxEnabled);
    // The frame and its box are one stop of the parent's tab order: Tab in the box moves on among
    // the frame's siblings.
    HRESULT OnTabKey(const RCPtr<LKeyParam>& key) override;
    // A press on the frame (its outline, the icon) is a press on the box: the box takes the focus.
    void OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press) override;

    // Shows the look the text box's state asks for; the notification is left to others (0).
    int OnTextBoxConditionChange(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification);

protected:
    ~LScrollableTextBoxParentControl() override;

private:
    RCPtr<LTextBox> m_textBox;
    RCPtr<LLabel> m_searchIcon;
};

} // namespace KX
