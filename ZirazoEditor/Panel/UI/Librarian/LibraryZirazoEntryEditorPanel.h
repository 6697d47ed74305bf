#pragma once
// KX::LLibraryZirazoEntryEditorPanel ("ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazoEditPanel"):
// the editor of one preset entry beside the preset browser. SetupNameTextBox gives every box in
// which a preset name is typed the same rule.

#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TextBox.h"

namespace KX {

class LLibraryZirazoEntryEditorPanel : public LPanel {
public:
    // The 66 characters a preset name is typed from, in this order: a to z, A to Z, the blank, the
    // digits, "_-'".
    static WideString GetZirazoNameCharacters();
    // At most 24 characters (a longer text is cut), only those of GetZirazoNameCharacters typed.
    // E_INVALIDARG without a text box.
    static HRESULT SetupNameTextBox(const RCPtr<LTextBox>& textBox);

    LLibraryZirazoEntryEditorPanel(LControl* parent, const Text& name) : LPanel(parent, name) {}

protected:
    ~LLibraryZirazoEntryEditorPanel() override = default;
};

} // namespace KX
