// Loading an application descriptor document at the shipped scale through the JSON storage:
// 37 colorizers, 2,255 parts, 54 non-client lists, 2,273 looks, 186 control records with 594
// sub-controls among them, look lists of up to 512 entries.
#include "KXFramework/ControlBase/JsonSkinStorageBackend.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Json = nlohmann::json;

Json Placement()
{
    Json limit = {{"reference", "self"}, {"relOffset", 0}, {"absOffset", 0}};
    return {{"position", {{"anchor", 0}, {"docked", false}, {"reference", "parent"}, {"relOffset", 0}, {"absOffset", 4}}},
        {"size", {{"reference", "self"}, {"relOffset", 0}, {"absOffset", 32}}}, {"minSize", limit}, {"maxSize", limit}};
}

Json ShippedScaleDocument()
{
    Json document = {{"version", 2}, {"name", "Velmora"}, {"locales", {9}}};
    for (int index = 0; index < 37; ++index)
        document["colorizers"].push_back({{"name", "Colour" + std::to_string(index)}, {"color", "#0A0A0AFF"}, {"type", "solid"}});
    for (int index = 0; index < 2255; ++index)
        document["parts"].push_back({{"name", "Part" + std::to_string(index)}, {"width", 32}, {"height", 32}, {"resize", "Stretch"},
            {"imageFile", "knob.png"}, {"imageLocX", (index % 16) * 32}, {"imageLocY", (index / 16) * 32}});
    for (int index = 0; index < 54; ++index)
        document["nonClientLists"].push_back({{"name", "List" + std::to_string(index)}, {"parts", Json::array()}});
    for (int index = 0; index < 2273; ++index)
        document["looks"].push_back({{"name", "Look" + std::to_string(index)},
            {"clientPart", {{"name", "Part" + std::to_string(index % 2255)}, {"offsetLeft", 0}, {"offsetTop", 0}, {"offsetRight", 0}, {"offsetBottom", 0}}}});
    const Json layout = {{"clip", true}, {"zOrder", 0}, {"tabStop", -1}, {"visible", true}, {"lOrder", 0},
        {"xPlacement", Placement()}, {"yPlacement", Placement()}};
    for (int index = 0; index < 186; ++index) {
        Json record = {{"class", "Framework.Control" + std::to_string(index)}, {"skin", "default"}, {"lookList", Json::array()}};
        const int looks = index % 8 == 0 ? 512 : 4;
        for (int look = 0; look < looks; ++look)
            record["lookList"].push_back("Look" + std::to_string((index * 7 + look) % 2273));
        // 108 records with 594 sub-controls: 5 or 6 each, naming the last 78 records (without sub-controls).
        if (index < 108) {
            const int count = index < 54 ? 6 : 5;
            for (int child = 0; child < count; ++child) {
                const int target = 108 + (index * 6 + child) % 78;
                record["subControls"].push_back({{"name", "child" + std::to_string(child)},
                    {"class", "Framework.Control" + std::to_string(target)}, {"skin", "default"}, {"layout", layout}});
            }
        }
        document["controls"].push_back(record);
    }
    document["skins"] = {{{"name", "ZirazoEditor"}, {"suffixes", Json::array()},
        {"subControls", {{{"name", "mainControl"}, {"class", "Framework.Control0"}, {"skin", "default"}, {"layout", layout}}}}}};
    return document;
}

void LoadShippedScaleDocument(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velmora-bench-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = ShippedScaleDocument().dump(1, '\t');
    std::ofstream(folder / "Application.dsc", std::ios::binary) << text;
    KX::JsonSkinStorageBackend backend;
    backend.SetRootPath(KX::WideString(folder.string().c_str()));
    for (auto _ : state) {
        KX::RCPtr<KX::LApplicationDescriptor> application;
        if (backend.LoadApplication(application, KX::WideString("Application.dsc")) != KX::S_OK)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(application);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["document_bytes"] = static_cast<double>(text.size());
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadShippedScaleDocument)->Unit(benchmark::kMillisecond);

} // namespace
