/*
 * Works out where a control lies in a 1280 x 800 window from the JSON descriptor. A path is walked
 * down from the top skin's sub-controls: each step places one child inside its parent's extent,
 * adds its start to the running origin and makes its size the extent for the next step. The
 * document is parsed once per ShippedLayout and only read afterwards. A path that cannot be
 * followed gives nullopt, which ControlRect turns into a test failure.
 */
#include "ShippedLayout.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace KXAcceptance {

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 800;
constexpr const char* kTopSkin = "ZirazoEditor";

// One axis of a child's box, relative to its parent's origin.
struct Span
{
    double start = 0.0, length = 0.0;
};

// The children of one control: its class's sub-controls, laid out inside the parent's extent.
class Siblings
{
public:
    Siblings(const nlohmann::json& children, double width, double height) : m_children(children), m_extent{width, height} {}

    std::optional<std::pair<Span, Span>> Place(const std::string& name, int depth = 0) const
    {
        const nlohmann::json* child = Find(name);
        // Siblings that name each other as reference would recurse without end; the depth limit
        // makes them unplaceable instead.
        if (child == nullptr || !child->contains("layout") || depth > 16)
            return std::nullopt;
        const nlohmann::json& layout = (*child)["layout"];
        const auto x = PlaceOnAxis(layout["xPlacement"], 0, depth);
        const auto y = PlaceOnAxis(layout["yPlacement"], 1, depth);
        if (!x || !y)
            return std::nullopt;
        return std::make_pair(*x, *y);
    }

    const nlohmann::json* Find(const std::string& name) const
    {
        for (const nlohmann::json& child : m_children)
            if (child.value("name", "") == name)
                return &child;
        return nullptr;
    }

private:
    // The frame a placement measures from: the parent, or a named sibling's box on this axis.
    std::optional<Span> Frame(const std::string& reference, int axis, int depth) const
    {
        // A sibling's box is already in the parent's coordinates, so its start counts too, while
        // the parent's own frame starts at 0.
        if (reference == "parent" || reference == "client")
            return Span{0.0, m_extent[axis]};
        // The sibling is placed on both axes though one is asked for, so a failure on either
        // leaves no frame.
        const auto sibling = Place(reference, depth + 1);
        if (!sibling)
            return std::nullopt;
        return axis == 0 ? sibling->first : sibling->second;
    }

    std::optional<Span> PlaceOnAxis(const nlohmann::json& placement, int axis, int depth) const
    {
        // A docked child moves with its parent's scroll offset; the panels read here do not scroll.
        if (!placement.is_object())
            return std::nullopt;
        const nlohmann::json& position = placement["position"];
        const nlohmann::json& size = placement["size"];
        const auto frame = Frame(position.value("reference", "parent"), axis, depth);
        if (!frame)
            return std::nullopt;
        const double anchor = position.value("anchor", 0.0);
        // The point the box hangs on. Only the relative part is rounded: relOffset 0.5 of a 1280
        // frame with absOffset -10 and start 0 gives 630.
        const double at = std::round(position.value("relOffset", 0.0) * frame->length) + position.value("absOffset", 0.0) + frame->start;
        double length = 0.0;
        const std::string sizeReference = size.value("reference", "self");
        if (sizeReference == "self") {
            length = std::max(0.0, size.value("absOffset", 0.0));
        } else {
            const auto edgeFrame = Frame(sizeReference, axis, depth);
            if (!edgeFrame)
                return std::nullopt;
            const double edge = std::round(size.value("relOffset", 0.0) * edgeFrame->length) + edgeFrame->start + size.value("absOffset", 0.0);
            // The box reaches anchor * length before the point and (1 - anchor) * length after it,
            // so the length follows from the side the edge is on. With the point at 630, anchor
            // 0.25 and the edge at 1230, toEdge is 600, the length 800 and the start 430. An edge
            // the box cannot reach, such as one after the point with anchor 1, leaves length 0.
            const double toEdge = edge - at;
            if (toEdge > 0.0 && anchor < 1.0)
                length = toEdge / (1.0 - anchor);
            else if (toEdge < 0.0 && anchor > 0.0)
                length = toEdge / -anchor;
        }
        return Span{at - anchor * length, length};
    }

    // Refers into the caller's JSON, which must outlive this object; in Rect, m_document keeps it
    // alive.
    const nlohmann::json& m_children;
    double m_extent[2];
};

// An entry of the class without sub-controls is passed over. nullptr means a control without
// children, which stops Rect only if the path goes on.
const nlohmann::json* SubControlsOfClass(const nlohmann::json& controls, const std::string& className)
{
    for (const nlohmann::json& control : controls)
        if (control.value("class", "") == className && control.contains("subControls"))
            return &control["subControls"];
    return nullptr;
}

const nlohmann::json* SubControlsOfSkin(const nlohmann::json& skins, const std::string& name)
{
    for (const nlohmann::json& skin : skins)
        if (skin.value("name", "") == name && skin.contains("subControls"))
            return &skin["subControls"];
    return nullptr;
}

// Empty parts are dropped, so "a//b/" reads as "a/b".
std::vector<std::string> Steps(const std::string& path)
{
    std::vector<std::string> steps;
    std::istringstream parts(path);
    for (std::string step; std::getline(parts, step, '/');)
        if (!step.empty())
            steps.push_back(step);
    return steps;
}

} // namespace

struct ShippedLayout::Document
{
    nlohmann::json json;
};

const ShippedLayout& ShippedLayout::Get()
{
    static const ShippedLayout layout(KXTest::BuildPaths::applicationDescriptor);
    return layout;
}

ShippedLayout::ShippedLayout(const std::string& descriptorPath)
{
    auto document = std::make_shared<Document>();
    std::ifstream file(descriptorPath);
    // Parses without exceptions and allows comments. A file that is missing or malformed gives a
    // discarded value, and m_document stays null.
    document->json = nlohmann::json::parse(file, nullptr, false, true);
    if (!document->json.is_discarded() && document->json.contains("controls") && document->json.contains("skins"))
        m_document = std::move(document);
}

// An empty path has no steps and gives the whole window.
std::optional<WindowRect> ShippedLayout::Rect(const std::string& path) const
{
    if (!m_document)
        return std::nullopt;
    const nlohmann::json& json = m_document->json;
    const nlohmann::json* children = SubControlsOfSkin(json["skins"], kTopSkin);
    // Kept as fractions down the path, so that this walk rounds once, at its end.
    double x = 0.0, y = 0.0, width = kWindowWidth, height = kWindowHeight;
    for (const std::string& step : Steps(path)) {
        if (children == nullptr)
            return std::nullopt;
        const Siblings siblings(*children, width, height);
        const auto placed = siblings.Place(step);
        if (!placed)
            return std::nullopt;
        x += placed->first.start;
        y += placed->second.start;
        width = placed->first.length;
        height = placed->second.length;
        const nlohmann::json* child = siblings.Find(step);
        // A child's own sub-controls take precedence over those of its class.
        children = child->contains("subControls") ? &(*child)["subControls"]
                                                  : SubControlsOfClass(json["controls"], child->value("class", ""));
    }
    // Edges are rounded rather than the size, so controls that share an edge still meet: x 10.4
    // with width 20.3 gives left 10, right 31 and width 21.
    const int left = int(std::round(x)), top = int(std::round(y));
    return WindowRect{left, top, int(std::round(x + width)) - left, int(std::round(y + height)) - top};
}

WindowRect ControlRect(const std::string& path)
{
    const std::optional<WindowRect> rect = ShippedLayout::Get().Rect(path);
    // EXPECT lets the scenario run on, with a default WindowRect.
    EXPECT_TRUE(rect.has_value()) << "the shipped layout holds no control " << path;
    return rect.value_or(WindowRect{});
}

} // namespace KXAcceptance
