#pragma once
// A small world for the descriptor generator: a manifest with one 16-frame strip, a base fragment
// that is valid on its own, and helpers that run the generator over extra fragments and repeats.

#include "Generator.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string>
#include <vector>

namespace DscGenTest {

using Json = nlohmann::ordered_json;

// strip.png: 64 x 16, frames of 8 x 8 in 8 columns, 16 frames; the font "DejaVu Sans".
inline ArtGen::Manifest SmallManifest()
{
    ArtGen::Manifest manifest;
    manifest.values.push_back({"FONT", "Skin", "DejaVu Sans"});
    manifest.values.push_back({"COLOR", "Panel", "#101010FF"});
    manifest.images.push_back({"strip.png", 64, 16, 8, 8, 8, 16});
    return manifest;
}

// A complete layout at (x, y) of w x h, as JSON text.
inline std::string LayoutText(int x = 0, int y = 0, int w = 10, int h = 10)
{
    auto axis = [](int position, int size) {
        return "{\"position\": {\"anchor\": 0.0, \"docked\": false, \"reference\": \"parent\", \"relOffset\": 0.0, "
               "\"absOffset\": " + std::to_string(position) + "}, "
               "\"size\": {\"reference\": \"self\", \"relOffset\": 0.0, \"absOffset\": " + std::to_string(size) + "}, "
               "\"minSize\": {\"reference\": \"self\", \"relOffset\": 0.0, \"absOffset\": 0}, "
               "\"maxSize\": {\"reference\": \"self\", \"relOffset\": 0.0, \"absOffset\": 0}}";
    };
    return "{\"clip\": true, \"zOrder\": 0, \"tabStop\": -1, \"visible\": true, \"lOrder\": 0, "
           "\"xPlacement\": " + axis(x, w) + ", \"yPlacement\": " + axis(y, h) + "}";
}

// "@LAYOUT@" in a fragment text stands for a complete layout.
inline std::string WithLayouts(std::string text)
{
    for (size_t at = text.find("@LAYOUT@"); at != std::string::npos; at = text.find("@LAYOUT@"))
        text.replace(at, 8, LayoutText());
    return text;
}

inline const char* kBaseFragment = R"({
  "application": {"name": "Test", "locales": [9]},
  "parts": [{"name": "Box", "width": 8, "height": 8, "resize": "stretch", "imageFile": "strip.png", "imageLocX": 0, "imageLocY": 0}],
  "looks": [{"name": "Box", "clientPart": {"name": "Box", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0, "offsetBottom": 0}}],
  "controls": [
    {"class": "Test.Box", "skin": "default", "lookList": ["Box"]},
    {"class": "Test.Panel", "skin": "default", "lookList": [null]}
  ],
  "skins": [{"name": "S", "font": {"family": "DejaVu Sans", "size": 12.0, "style": 0},
             "subControls": [{"name": "panel", "class": "Test.Panel", "skin": "default", "layout": @LAYOUT@}]}],
  "templates": {"cell": {"name": "cell", "class": "Test.Box", "skin": "default", "layout": @LAYOUT@}}
})";

// Runs the generator over Base.json, then the extra fragments (named Extra.json, Extra2.json, ...).
inline DscGen::GeneratedDocuments Run(const std::vector<std::string>& extra, const std::string& repeats = "")
{
    std::vector<DscGen::FragmentText> fragments{{"Base.json", WithLayouts(kBaseFragment)}};
    for (size_t i = 0; i < extra.size(); ++i)
        fragments.emplace_back(i == 0 ? "Extra.json" : "Extra" + std::to_string(i + 1) + ".json", WithLayouts(extra[i]));
    return DscGen::Generate(SmallManifest(), fragments, "Repeats.table", repeats);
}

inline Json RunJson(const std::vector<std::string>& extra, const std::string& repeats = "")
{
    return Json::parse(Run(extra, repeats).application);
}

// The message of the refusal, or "" when the generator accepts.
inline std::string RefusalOf(const std::vector<std::string>& extra, const std::string& repeats = "")
{
    try {
        Run(extra, repeats);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// A test-case label as a GoogleTest name: every character but letters and digits becomes "_".
inline std::string TestName(std::string label)
{
    for (char& c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return label;
}

} // namespace DscGenTest
