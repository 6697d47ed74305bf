#pragma once
// The user guide's source text: "# " the title, "## " a heading, "- " a list item, anything else
// a paragraph; blank lines end paragraphs and list items, and lines of one block are joined.

#include <string>
#include <vector>

namespace GuideGen {

enum class BlockKind { Title, Heading, Paragraph, ListItem };

struct GuideBlock {
    BlockKind kind = BlockKind::Paragraph;
    std::string text;
};

std::vector<GuideBlock> ParseGuideText(const std::string& text);

} // namespace GuideGen
