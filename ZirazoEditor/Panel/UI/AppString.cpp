/*
 * Resolves an identifier to its text by asking the current skin's string table and then the
 * application's, with an empty string as the answer when no table can be asked.
 */
#include "Panel/UI/AppString.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"

namespace KX {

namespace {

bool LookUp(const ConstRCPtr<LStringTable>& table, const WideString& identifier, WideString& text)
{
    // A null table counts as one without the text.
    return table && table->GetString(identifier, text);
}

} // namespace

WideString GetAppString(const WideString& identifier)
{
    WideString text;
    const LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (app == nullptr || identifier.IsEmpty())
        return text;
    const RCPtr<LControlFactory>& factory = app->GetControlFactory();
    if (factory && LookUp(factory->GetCurrentStringTable(), identifier, text))
        return text;
    LookUp(app->GetApplicationStringTable(), identifier, text);
    return text;
}

} // namespace KX
