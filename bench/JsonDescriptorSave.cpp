// Saving an application descriptor at the shipped scale through the JSON writer (37 colorizers,
// 2,255 parts, 54 non-client lists, 2,273 looks, 186 control records with 594 sub-controls,
// look lists of up to 512 entries, 2,000 string ids), and the string-table header check when
// nothing changed.
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageSave.h"
#include "KXFramework/ControlBase/SkinStorage/StringTableHeader.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Both benchmarks start from a Fixture, which generates a descriptor document, writes it to a
// temporary folder and loads it back through the JSON storage. One then times writing the loaded
// application out again, the other times the string-table header check. The document is assembled
// bottom up by name: parts refer to colorizers, lists and looks to parts, control records to looks
// and to other records. Names are formed from loop indices, so the counts and the modulo values
// have to stay in step. Each benchmark checks loaded before it uses the application.
Json Placement()
{
    Json limit = {{"reference", "self"}, {"relOffset", 0}, {"absOffset", 0}};
    return {{"position", {{"anchor", 0}, {"docked", false}, {"reference", "parent"}, {"relOffset", 0}, {"absOffset", 4}}},
        {"size", {{"reference", "self"}, {"relOffset", 0}, {"absOffset", 32}}}, {"minSize", limit}, {"maxSize", limit}};
}

std::string ColorText(int index)
{
    char text[16];
    // Gives a different colour for each index: 36 becomes "#0A0A24FF". That is nine characters and
    // a terminator, well within the buffer.
    std::snprintf(text, sizeof text, "#0A0A%02XFF", index);
    return text;
}

Json ShippedScaleDocument()
{
    Json document = {{"version", 2}, {"name", "Velmora"}, {"locales", {9}}};
    // The key does not exist yet; operator[] adds it as null and the first push_back turns that
    // into an array. The other lists filled this way rely on the same behaviour.
    for (int index = 0; index < 37; ++index)
        document["colorizers"].push_back({{"name", "SaveColour" + std::to_string(index)},
            {"color", ColorText(index)},
            {"type", "solid"}});
    // Width runs from 32 to 38 and the alpha factor from 1.0 down to 0.55, so neighbouring parts
    // differ in more than their name.
    for (int index = 0; index < 2255; ++index)
        document["parts"].push_back({{"name", "SavePart" + std::to_string(index)}, {"width", 32 + index % 7},
            {"height", 32}, {"resize", "stretch"}, {"colorizer", "SaveColour" + std::to_string(index % 37)},
            {"colorizerAlphaMod", 1.0 - (index % 10) * 0.05}});
    // The extra pair of braces round the part makes "parts" an array holding one object; without
    // it the value would be the object itself.
    for (int index = 0; index < 54; ++index)
        document["nonClientLists"].push_back({{"name", "SaveList" + std::to_string(index)},
            {"parts", {{{"name", "SavePart" + std::to_string(index)}, {"offsetLeft", 0}, {"offsetTop", 0}, {"width", 4}}}}});
    // There are 18 more looks than parts, so looks 2255 to 2272 wrap round to parts 0 to 17.
    for (int index = 0; index < 2273; ++index)
        document["looks"].push_back({{"name", "SaveLook" + std::to_string(index)},
            {"clientPart", {{"name", "SavePart" + std::to_string(index % 2255)}, {"offsetLeft", 0}, {"offsetTop", 0},
                               {"offsetRight", 0}, {"offsetBottom", 0}}},
            {"nonClientList", "SaveList" + std::to_string(index % 54)}});
    const Json layout = {{"clip", true}, {"zOrder", 0}, {"tabStop", -1}, {"visible", true}, {"lOrder", 0},
        {"xPlacement", Placement()}, {"yPlacement", Placement()}};
    for (int index = 0; index < 186; ++index) {
        Json record = {{"class", "Framework.Control" + std::to_string(index)}, {"skin", "default"}, {"lookList", Json::array()}};
        // Every eighth record, 24 of the 186, gets the long list. Lists of different records
        // overlap: record 8 names looks 56 to 567, record 16 looks 112 to 623.
        const int looks = index % 8 == 0 ? 512 : 4;
        for (int look = 0; look < looks; ++look)
            record["lookList"].push_back("SaveLook" + std::to_string((index * 7 + look) % 2273));
        if (index < 108) {
            const int count = index < 54 ? 6 : 5;
            for (int child = 0; child < count; ++child) {
                // Targets stay within 108 to 185, the records that have no sub-controls, so
                // nesting ends after one level and cannot form a cycle. Record 13, child 2 gives
                // 80 % 78 = 2, that is Control110. The total is 54 * 6 + 54 * 5 = 594.
                const int target = 108 + (index * 6 + child) % 78;
                record["subControls"].push_back({{"name", "child" + std::to_string(child)},
                    {"class", "Framework.Control" + std::to_string(target)}, {"skin", "default"}, {"layout", layout}});
            }
        }
        document["controls"].push_back(record);
    }
    Json strings = Json::array();
    for (int index = 0; index < 2000; ++index)
        strings.push_back({{"id", "TEXT." + std::to_string(index)}, {"strings", {{{"lcid", 9}, {"text", "Text"}}}}});
    document["skins"] = {{{"name", "ZirazoEditor"}, {"stringTable", strings},
        {"subControls", {{{"name", "mainControl"}, {"class", "Framework.Control0"}, {"skin", "default"}, {"layout", layout}}}}}};
    return document;
}

// Owns the temporary folder. The process id in its name keeps parallel runs apart, and the
// destructor's removal lets the next fixture in this process start afresh under the same name.
struct Fixture {
    Fixture() : folder(fs::temp_directory_path() / ("velmora-bench-save-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder / "AppSkins");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadApplication reads it.
        std::ofstream(folder / "AppSkins" / "Application.dsc", std::ios::binary) << ShippedScaleDocument().dump(1, '\t');
        storage.SetRootPath(KX::WideString(folder.string().c_str()));
        loaded = storage.LoadApplication(application, KX::WideString("Application.dsc")) == KX::S_OK;
        KX::SkinUtils::SetSkinFolder(KX::WideString(folder.string().c_str()));
    }
    ~Fixture()
    {
        // The skin folder is set through a static call and would outlive the fixture, still naming
        // a folder that is about to be deleted.
        KX::SkinUtils::SetSkinFolder(KX::WideString());
        fs::remove_all(folder);
    }
    fs::path folder;
    KX::JsonSkinStorageBackend storage;
    KX::RCPtr<KX::LApplicationDescriptor> application;
    bool loaded = false;
};

void SaveShippedScale(benchmark::State& state)
{
    Fixture fixture;
    if (!fixture.loaded) {
        state.SkipWithError("load failed");
        return;
    }
    // Each pass saves the same loaded object over the same file, so the work does not grow with
    // the iteration count.
    for (auto _ : state)
        if (KX::JsonSkinStorageSave::WriteFiles(fixture.application, fixture.storage, KX::WideString("Application.dsc"), true) != KX::S_OK)
            state.SkipWithError("save failed");
    state.counters["main_document_bytes"] = static_cast<double>(fs::file_size(fixture.folder / "AppSkins" / "Application.dsc"));
}
BENCHMARK(SaveShippedScale)->Unit(benchmark::kMillisecond);

void UnchangedStringTableHeader(benchmark::State& state)
{
    Fixture fixture;
    // The first, untimed call puts the header in place. Only failure codes stop the setup, because
    // S_FALSE also counts as success.
    if (!fixture.loaded || KX::Failed(KX::WriteStringTableHeader(fixture.application))) {
        state.SkipWithError("setup failed");
        return;
    }
    // S_FALSE is the answer for a header left as it was. Any other result means the loop timed
    // something else, so it is reported as an error.
    for (auto _ : state)
        if (KX::WriteStringTableHeader(fixture.application) != KX::S_FALSE)
            state.SkipWithError("header rewritten");
    state.counters["header_bytes"] = static_cast<double>(fs::file_size(fixture.folder / "GeneratedCode" / "StringTables.h"));
}
BENCHMARK(UnchangedStringTableHeader)->Unit(benchmark::kMillisecond);

} // namespace
