/*
 * Walks a table of name-to-class rows once, in order, either handing the built ones to the factory
 * or counting the pending ones.
 */
#include "KXFramework/Application/ControlClassRows.h"

#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <algorithm>

namespace KX {

uint32_t RegisterControlClassRows(LControlFactory& factory, std::span<const ControlClassRow> rows)
{
    uint32_t registered = 0;
    for (const ControlClassRow& row : rows) {
        if (row.IsPending())
            continue;
        // A refusal throws here, so later rows stay unregistered while the earlier ones remain in
        // the factory; nothing is rolled back.
        KX_CHECK_RESULT(factory.RegisterControlClass(WideString(row.skinClassName), row.controlClass->create),
            "KX::RegisterControlClassRows", "ZirazoEditor/KXFramework/Application/ControlClassRows");
        ++registered;
    }
    return registered;
}

uint32_t CountPendingRows(std::span<const ControlClassRow> rows)
{
    return static_cast<uint32_t>(std::count_if(rows.begin(), rows.end(), [](const ControlClassRow& row) { return row.IsPending(); }));
}

} // namespace KX
