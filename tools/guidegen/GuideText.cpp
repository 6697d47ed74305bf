/*
 * Splits the guide's text into blocks in one pass over its trimmed lines, where a single flag
 * decides whether a plain line continues the last block or starts a paragraph. Titles and headings
 * close at once, so text right below them becomes a paragraph. A marker needs its blank: "#Title"
 * is read as plain text.
 */
#include "GuideText.h"

#include "TableText.h"

#include <sstream>

namespace GuideGen {

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::vector<GuideBlock> ParseGuideText(const std::string& text)
{
    std::vector<GuideBlock> blocks;
    bool open = false; // the last block takes further lines
    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = ToolText::Trim(raw);
        if (line.empty()) {
            open = false;
        } else if (StartsWith(line, "## ")) {
            blocks.push_back({BlockKind::Heading, ToolText::Trim(line.substr(3))});
            open = false;
        } else if (StartsWith(line, "# ")) {
            blocks.push_back({BlockKind::Title, ToolText::Trim(line.substr(2))});
            open = false;
        } else if (StartsWith(line, "- ")) {
            blocks.push_back({BlockKind::ListItem, ToolText::Trim(line.substr(2))});
            open = true;
        } else if (open) {
            // open is set only after a block was pushed, so back() exists here.
            blocks.back().text += " " + line;
        } else {
            blocks.push_back({BlockKind::Paragraph, line});
            open = true;
        }
    }
    return blocks;
}

} // namespace GuideGen
