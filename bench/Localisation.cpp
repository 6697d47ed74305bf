// The localisation spreadsheet over a generated application of 5,000 string-table entries (50
// controls of 100 entries, English, Spanish and French texts, help texts with escapes): writing
// the sheet into a file, and reading the UTF-16 sheet back into the tables.
#include "KXFramework/ControlBase/Descriptors/AppSkin.h"
#include "KXFramework/ControlBase/Descriptors/ApplicationDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/SkinEditor/LocalizationSheet.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace KX;

// Times the export and the import of a localisation sheet on an application built in memory.
// Generated makes the tables for both benchmarks, outside the timed loops. The export writes the
// same temporary file in each round and removes it at the end. The import uses no file: it
// collects the sheet in a string, turns that into UTF-16 bytes once, and reads these bytes in each
// round. The two constants also give the row count that the import is checked against, 50 * 100 =
// 5,000.
constexpr int kControls = 50;
constexpr int kEntriesPerControl = 100;

RCPtr<LApplicationDescriptor> Generated()
{
    RCPtrArray<LAppSkin> skins;
    // The skin is created without controls because each descriptor's constructor needs the skin;
    // they are added to it one by one below.
    const RCPtr<LAppSkin> skin = LAppSkin::Create(AppSkinName(WideString(u"Main")), {}, {}, RCPtrArray<LControlDescriptor>());
    for (int control = 0; control < kControls; ++control) {
        const WideString name = WideString(u"control") + WideString::FromInt(control);
        RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(WideString(u"Bench.Panel"), name, *skin));
        StringTableEntries entries;
        for (int entry = 0; entry < kEntriesPerControl; ++entry) {
            LocalizedStringEntry& texts = entries[WideString(u"LABEL_") + WideString::FromInt(entry)];
            // The quotes, the line feed and the backslashes are there to make the sheet's escaping
            // work. For entry 3 of control2 the text is Help for "control2", a line feed, then
            // C:\path\3.
            texts.help = WideString(u"Help for \"") + name + WideString(u"\"\nC:\\path\\") + WideString::FromInt(entry);
            texts.strings[9] = WideString(u"English text number ") + WideString::FromInt(entry);
            texts.strings[10] = WideString(u"Texto en espa\u00f1ol ") + WideString::FromInt(entry);
            // Only even entries get a French text, so 2,500 of the 5,000 have none; the tab inside
            // it is one more character to escape.
            if (entry % 2 == 0)
                texts.strings[12] = WideString(u"Texte fran\u00e7ais\t") + WideString::FromInt(entry);
        }
        descriptor->SetStringTable(LStringTable::Create(entries));
        skin->GetControls().Add(descriptor);
    }
    skins.Add(skin);
    return LApplicationDescriptor::Create(WideString(u"Bench"), skins);
}

std::filesystem::path SheetPath()
{
    return std::filesystem::temp_directory_path() / "bench-localisation.ts8";
}

void BM_ExportFiveThousandRows(benchmark::State& state)
{
    const RCPtr<LApplicationDescriptor> application = Generated();
    const WideString path = FromUtf8(SheetPath().string());
    for (auto _ : state) {
        WideString error;
        if (Failed(ExportLocalizationSheet(*application, path, error)))
            state.SkipWithError(ToUtf8(error).c_str());
    }
    state.counters["rows"] = kControls * kEntriesPerControl;
    // Runs after the loop, so deleting the file is not timed.
    std::filesystem::remove(SheetPath());
}
BENCHMARK(BM_ExportFiveThousandRows)->Unit(benchmark::kMillisecond);

void BM_ImportFiveThousandRows(benchmark::State& state)
{
    const RCPtr<LApplicationDescriptor> application = Generated();
    std::string sheet;
    WriteLocalizationSheet(*application, [&](const std::string& line) {
        sheet += line;
        return true;
    });
    // As a spreadsheet program saves it: UTF-16LE with CR LF line ends.
    const WideString wide = FromUtf8(sheet);
    std::vector<uint8_t> bytes;
    for (uint32_t index = 0; index < wide.GetLength(); ++index) {
        const char16_t unit = wide.GetConstBuffer()[index];
        // A line feed becomes the four bytes 0D 00 0A 00.
        if (unit == u'\n') {
            bytes.push_back('\r');
            bytes.push_back(0);
        }
        // Low byte first: U+00F1 becomes F1 00. A surrogate pair needs no special case, as its two
        // units are written in turn.
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    for (auto _ : state) {
        // The tables gathered once at the start, as the editor's command does.
        StringTableMap tables;
        application->CollectStringTables(tables, false);
        LocalizationImport imported;
        ImportLocalizationSheet(bytes, application->GetName(), tables, imported);
        // The sheet was written from these same tables, so the check only passes if rows whose
        // text stays the same count as updated too.
        if (imported.updated != kControls * kEntriesPerControl)
            state.SkipWithError("not every row was imported");
    }
    state.counters["rows"] = kControls * kEntriesPerControl;
}
BENCHMARK(BM_ImportFiveThousandRows)->Unit(benchmark::kMillisecond);

} // namespace
