#pragma once
// A librarian dialog runs in a window of its own, above no module root: the view that makes it
// hands it the application's services its reports go to, as the main control hands the views
// of its window theirs.

#include "KXFramework/Controls/Dialog.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class IApplicationServices;

// The skin's dialog of that name (CreateSkinDialog), handed the services when it is a Dialog;
// null when it cannot be made.
template <class Dialog>
RCPtr<LDialog> CreateDialogWithServices(const WideChar* name, bool withSystemMenu, IApplicationServices& services)
{
    const RCPtr<LDialog> dialog = CreateSkinDialog(WideString(name), withSystemMenu);
    if (auto* handed = dynamic_cast<Dialog*>(dialog.Get()))
        handed->HandServices(services);
    return dialog;
}

} // namespace KX
