// The framework's own string table, compiled in, so that its few fixed texts exist in nine
// languages before and without any application descriptor.

#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Text/FrameworkStrings.h"
#include "KXFramework/ControlBase/Text/StringTable.h"

namespace KX {

namespace {
const StringTableEntries& FrameworkStringEntries()
{
    static const StringTableEntries entries = [] {
        StringTableEntries built;
        for (const FrameworkString& text : FrameworkStrings()) {
            LocalizedStringEntry& entry = built[WideString(text.id)];
            for (uint32_t language = 0; language < kFrameworkLanguageCount; ++language)
                entry.strings.emplace(kFrameworkLanguages[language], WideString(text.texts[language]));
        }
        return built;
    }();
    return entries;
}
} // namespace

RCPtr<LStringTable> LControlFactory::GetFrameworkStringTable() const
{
    static const RCPtr<LStringTable> table = LStringTable::Create(FrameworkStringEntries());
    return table;
}

} // namespace KX
