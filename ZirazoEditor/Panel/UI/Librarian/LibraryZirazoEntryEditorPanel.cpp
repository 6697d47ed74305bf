#include "Panel/UI/Librarian/LibraryZirazoEntryEditorPanel.h"

#include "Panel/Engine/Librarian/ZirazoEntryOperations.h"

namespace KX {

WideString LLibraryZirazoEntryEditorPanel::GetZirazoNameCharacters()
{
    const WideString lower(u"abcdefghijklmnopqrstuvwxyz");
    return lower + lower.ToUpper() + u" " + u"0123456789" + u"_-'";
}

HRESULT LLibraryZirazoEntryEditorPanel::SetupNameTextBox(const RCPtr<LTextBox>& textBox)
{
    if (!textBox)
        return E_INVALIDARG;
    textBox->SetMaxLength(static_cast<int32_t>(kZirazoNameMaxLength));
    textBox->SetCharacterFilter(GetZirazoNameCharacters(), true);
    return S_OK;
}

} // namespace KX
