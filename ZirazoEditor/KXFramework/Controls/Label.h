#pragma once
// KX::LLabel ("Framework.Label"): the static text control. It never takes the keyboard focus,
// shows its whole text as its tool tip when the text does not fit, and can change its text
// together with its look through its own string-table entries "LABEL.LOOK.<index>".

#include "KXFramework/ControlBase/Control/Control.h"

namespace KX {

class LLabel : public LControl {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.Label";

    LLabel(LControl* parent, const Text& name) : LControl(parent, name) {}

    // The look switch; after it succeeded, the look's own text from the string table.
    HRESULT ShowLook(int32_t index) override;
    // Out of the tab order for good.
    void PostInitialize() override;
    // The whole text when it is cut off, else the "TOOLTIP" text.
    Text GetToolTipText() const override;

    // Whether the showing look's laid-out text is larger than its text box.
    bool IsTextClipped() const;

protected:
    ~LLabel() override = default;

private:
    void ApplyLookText(int32_t index);
};

} // namespace KX
