// Feeds arbitrary bytes to the localisation spreadsheet import as the file a spreadsheet program
// saved (UTF-16LE), over an application of two skins whose tables hold a few entries. Whatever the
// bytes, the import ends in one of its three answers, a refused sheet says why and changed
// nothing, and no row adds an entry a table did not hold.

#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/LocalizationSheet.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

using namespace KX;

RCPtr<LStringTable> Table(std::initializer_list<const char16_t*> ids)
{
    StringTableEntries entries;
    for (const char16_t* id : ids) {
        LocalizedStringEntry entry;
        entry.help = WideString(u"help");
        entry.strings[9] = WideString(u"English");
        entry.strings[7] = WideString(u"Deutsch");
        entries[WideString(id)] = entry;
    }
    return LStringTable::Create(entries);
}

RCPtr<LApplicationDescriptor> Application()
{
    RCPtrArray<LAppSkin> skins;
    skins.Add(LAppSkin::Create(AppSkinName(WideString(u"Main")), {}, Table({u"TITLE", u"EMPTY"}), RCPtrArray<LControlDescriptor>()));
    skins.Add(LAppSkin::Create(AppSkinName(WideString(u"Dark")), {}, Table({u"TITLE", u"OK"}), RCPtrArray<LControlDescriptor>()));
    return LApplicationDescriptor::Create(WideString(u"App"), skins);
}

std::map<LControlIdentifier*, size_t> EntryCounts(const StringTableMap& tables)
{
    std::map<LControlIdentifier*, size_t> counts;
    for (const auto& [identifier, table] : tables)
        counts[identifier.Get()] = table->GetEntries().size();
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RCPtr<LApplicationDescriptor> application = Application();
    StringTableMap tables;
    application->CollectStringTables(tables, false);
    const auto before = EntryCounts(tables);
    LocalizationImport imported;
    const HRESULT result = ImportLocalizationSheet(std::vector<uint8_t>(data, data + size), WideString(u"App"), tables, imported);
    if (result != S_OK && result != S_FALSE && result != E_FAIL)
        std::abort();
    if ((result == E_FAIL) == imported.error.IsEmpty())
        std::abort();
    if (result != S_OK && imported.updated != 0)
        std::abort();
    if (imported.updated < 0 || EntryCounts(tables) != before)
        std::abort();
    return 0;
}
