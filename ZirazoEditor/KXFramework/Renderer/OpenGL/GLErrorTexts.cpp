/*
 * Finds an error text by id, asking the host's application table before the framework's own
 * strings.
 */
#include "KXFramework/Renderer/OpenGL/GLErrorTexts.h"

#include "KXFramework/ControlBase/Text/FrameworkStrings.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Renderer/RendererHost.h"

#include <string_view>

namespace KX {

WideString GetGLErrorText(const char16_t* id)
{
    WideString text;
    if (IRendererHost* host = GetRendererHost()) {
        const ConstRCPtr<LStringTable>& table = host->GetApplicationStringTable();
        if (table && table->GetString(WideString(id), text))
            return text;
    }
    // Reached without a host, without a table, or when the table lacks the id; comparing views
    // compares characters, not pointers.
    for (const FrameworkString& entry : FrameworkStrings())
        if (std::u16string_view(entry.id) == std::u16string_view(id))
            return WideString(entry.texts[0]);
    return text;
}

} // namespace KX
