#pragma once
// KX::LEditorComboBox ("ZirazoEditor.EditorComboBox"): the drop-down choice of the preset editor.
// A combo box that explains itself in the status bar while the pointer is over it and whose
// tool tip is its control value with three decimals. The section panels read and set its
// selected index as a combo box's.

#include "KXFramework/Controls/List/ComboBox.h"
#include "Panel/UI/ViewWithHandler.h"

namespace KX {

class LEditorComboBox : public LViewWithHandler<LEditorComboBox, LComboBox> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorComboBox";

    LEditorComboBox(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Only the tool tip follows the value: the combo box has no value behaviour of its own.
    void OnValueChanged() override;
    // The help text on hover, then the combo box's handling.
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT Initialize() override;
    // The value once it changed; the combo box's tool tip before.
    Text GetToolTipText() const override;

protected:
    ~LEditorComboBox() override = default;

private:
    Text m_valueToolTip;
};

} // namespace KX
