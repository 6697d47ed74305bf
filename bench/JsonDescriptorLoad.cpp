// Loading an application descriptor document at the shipped scale through the JSON storage:
// 37 colorizers, 2,255 parts (2,048 filmstrip frames), 54 non-client lists, 2,273 looks, 186
// control records with 594 sub-controls among them, look lists of up to 512 entries. Every
// record is built into its shared object, as at start-up.
#include "KXFramework/ControlBase/SkinStorage/JsonSkinStorageBackend.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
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

const char* const kFilmstrips[] = {"knobLarge.png", "knobMedium.png", "knobSmall.png", "wheels.png"};

Json Colorizers()
{
    Json colorizers = Json::array();
    for (int index = 0; index < 37; ++index) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%06XFF", index * 0x050403);
        // Ten are anonymous, named by their compact form as the writer gives them.
        const std::string name = index < 10 ? "*0:" + std::to_string(index) : "Colour" + std::to_string(index);
        colorizers.push_back({{"name", name}, {"color", colour}, {"type", "solid"}});
    }
    return colorizers;
}

Json ImagePart(const std::string& name, const char* file, int x, int y)
{
    return {{"name", name}, {"width", 48}, {"height", 48}, {"resize", "stretch"}, {"imageFile", file}, {"imageLocX", x},
        {"imageLocY", y}};
}

// 2,048 filmstrip frames, 134 more image parts, 65 colour parts and 8 tinted images; 88 anonymous.
Json Parts()
{
    Json parts = Json::array();
    for (int strip = 0; strip < 4; ++strip)
        for (int frame = 0; frame < 512; ++frame)
            parts.push_back(ImagePart("Frame" + std::to_string(strip) + "_" + std::to_string(frame), kFilmstrips[strip], 0, frame * 48));
    for (int index = 0; index < 134; ++index)
        parts.push_back(ImagePart((index < 80 ? "*image" : "Image") + std::to_string(index), "panel.png", index * 8, 0));
    for (int index = 0; index < 65; ++index)
        parts.push_back({{"name", (index < 8 ? "*colour" : "Colour") + std::to_string(index)}, {"width", 1 + index},
            {"height", 2}, {"resize", "tile"}, {"colorizer", "Colour" + std::to_string(10 + index % 27)}});
    for (int index = 0; index < 8; ++index) {
        Json part = ImagePart("Tinted" + std::to_string(index), "panel.png", 0, index * 16);
        part["colorizer"] = "Colour" + std::to_string(10 + index);
        part["colorizerAlphaMod"] = 0.5;
        parts.push_back(part);
    }
    return parts;
}

Json NonClientLists()
{
    Json lists = Json::array();
    for (int index = 0; index < 54; ++index) {
        Json docked = Json::array();
        for (int side = 0; side < 4; ++side)
            docked.push_back({{"name", "Image" + std::to_string(80 + (index + side) % 54)}, {"offsetLeft", side}, {"offsetTop", 0}, {"height", 4}});
        lists.push_back({{"name", "List" + std::to_string(index)}, {"parts", docked}});
    }
    return lists;
}

// The frames' looks have only their client part; the others a list, and every third a text.
Json Looks(const Json& parts)
{
    Json looks = Json::array();
    for (int index = 0; index < 2273; ++index) {
        const std::string part = parts[index % parts.size()]["name"];
        Json look = {{"name", "Look" + std::to_string(index)},
            {"clientPart", {{"name", part}, {"offsetLeft", 0}, {"offsetTop", 0}, {"offsetRight", 0}, {"offsetBottom", 0}}}};
        if (index >= 2048) {
            look["nonClientList"] = "List" + std::to_string(index % 54);
            if (index % 3 == 0)
                look["text"] = {{"xAlignment", 0.5}, {"xRelOffset", {0.0, 1.0}}, {"xAbsOffset", {4, -4}}, {"yAlignment", 0.5},
                    {"yRelOffset", {0.0, 1.0}}, {"yAbsOffset", {0, 0}}, {"part", "Colour" + std::to_string(8 + index % 57)}};
        }
        looks.push_back(look);
    }
    return looks;
}

Json ShippedScaleDocument()
{
    Json document = {{"version", 2}, {"name", "Velmora"}, {"locales", {9}}};
    document["colorizers"] = Colorizers();
    document["parts"] = Parts();
    document["nonClientLists"] = NonClientLists();
    document["looks"] = Looks(document["parts"]);
    const Json layout = {{"clip", true}, {"zOrder", 0}, {"tabStop", -1}, {"visible", true}, {"lOrder", 0},
        {"xPlacement", Placement()}, {"yPlacement", Placement()}};
    for (int index = 0; index < 186; ++index) {
        Json record = {{"class", "Framework.Control" + std::to_string(index)}, {"skin", "default"}, {"lookList", Json::array()}};
        // Four knob records show a filmstrip's 512 frames; the others a few states.
        const int looks = index < 4 ? 512 : 1 + index % 7;
        for (int look = 0; look < looks; ++look)
            record["lookList"].push_back("Look" + std::to_string(index < 4 ? index * 512 + look : 2048 + (index * 7 + look) % 225));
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
    // A folder document's images must exist to be resolved; the load does not decode them.
    std::filesystem::create_directories(folder / "Images");
    for (const char* image : {"knobLarge.png", "knobMedium.png", "knobSmall.png", "wheels.png", "panel.png"})
        std::ofstream(folder / "Images" / image) << "";
    for (auto _ : state) {
        // A fresh storage each time: the previous load's objects are gone, as at start-up.
        KX::JsonSkinStorageBackend backend;
        backend.SetRootPath(KX::WideString(folder.string().c_str()));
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
