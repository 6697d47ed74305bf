// Showing a dialog: its window made from the skin, placed inside its owner's and run as a modal
// loop, with the owner knowing its modal child meanwhile.
#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/Controls/Dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace KX {

namespace {

// Each owner with the dialog window that runs modally over it. A dialog shown from inside another
// dialog's loop adds its own entry, so the list is a stack.
std::vector<std::pair<const LRootWindow*, RCPtr<LRootWindow>>>& ModalChildren()
{
    static std::vector<std::pair<const LRootWindow*, RCPtr<LRootWindow>>> children;
    return children;
}

// Records the modal child of an owner for the life of the loop.
class ModalChildScope {
public:
    ModalChildScope(const RCPtr<LRootWindow>& owner, const RCPtr<LRootWindow>& child) : m_active(static_cast<bool>(owner))
    {
        if (m_active)
            ModalChildren().emplace_back(owner.Get(), child);
    }
    ~ModalChildScope()
    {
        if (m_active)
            ModalChildren().pop_back();
    }
    ModalChildScope(const ModalChildScope&) = delete;
    ModalChildScope& operator=(const ModalChildScope&) = delete;

private:
    bool m_active;
};

} // namespace

RectT<int32_t> LDialog::PlaceInsideOwner(RectT<int32_t> dialog, const RectT<int32_t>& owner)
{
    dialog.x = std::max(dialog.x, owner.x);
    dialog.y = std::max(dialog.y, owner.y);
    if (dialog.x + dialog.width > owner.x + owner.width)
        dialog.x = owner.x + owner.width - dialog.width;
    if (dialog.y + dialog.height > owner.y + owner.height)
        dialog.y = owner.y + owner.height - dialog.height;
    return dialog;
}

RCPtr<LRootWindow> LDialog::GetModalChild(const LRootWindow& owner)
{
    const auto& children = ModalChildren();
    for (auto entry = children.rbegin(); entry != children.rend(); ++entry)
        if (entry->first == &owner)
            return entry->second;
    return RCPtr<LRootWindow>();
}

// A dialog window whose OS parent is none of the application's windows runs where it is.
int32_t LDialog::ShowModal()
{
    const RCPtr<LDialog> self(this);
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    if (!window || window->GetRootControl().Get() != this || !window->GetOSServices())
        return E_FAIL;
    const RCPtr<LRootWindow> owner = window->GetParentRootWindow();
    if (owner)
        window->SetWindowRect(PlaceInsideOwner(window->GetWindowRect(), owner->GetWindowRect()));
    const ModalChildScope modalChild(owner, window);
    return window->GetOSServices()->RunModal();
}

RCPtr<LDialog> CreateSkinDialog(const WideString& name, bool withSystemMenu)
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr)
        return RCPtr<LDialog>();
    RCPtr<LRootWindow> window;
    const uint32_t options = withSystemMenu ? RootWindowOptions::kSystemMenu : 0;
    if (Failed(app->CreateRootWindowByName(name, options, window)) || !window)
        return RCPtr<LDialog>();
    RCPtr<LDialog> dialog(dynamic_cast<LDialog*>(window->GetRootControl().Get()));
    if (!dialog)
        window->EndModalLoop(DialogResults::kNone);
    return dialog;
}

} // namespace KX
