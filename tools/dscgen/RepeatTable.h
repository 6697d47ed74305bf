#pragma once
// Repeats.table: records that are many of one kind, written once.
//
//   FILMSTRIP | name            a part and a look per frame of a manifest image, and the look list
//                               "@name" of `positions` entries spread evenly over the frames
//   SERIES | name               a record template expanded `count` times where a fragment keeps
//                               the place {"series": "name"} in its parts, looks or nonClientLists
//   SUBCONTROLS | name          a sub-control template expanded `count` times or as a `grid`
//
// The lines after a block's head are "key | value ..." lines of that block; see Repeats.table.

#include "ArtManifest.h"
#include "DescriptorModel.h"
#include "TableText.h"

#include <string>
#include <vector>

namespace DscGen {

struct RepeatKey {
    std::string key;
    std::vector<std::string> values;
    int line = 0;
};

struct RepeatBlock {
    std::string kind;
    std::string name;
    std::string where;  // the table's file name
    int line = 0;
    std::vector<RepeatKey> keys;

    std::string Origin() const { return where + ":" + std::to_string(line); }
    const RepeatKey* Find(const std::string& key) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
    std::string Required(const std::string& key) const;
    int Number(const std::string& key, int fallback) const;
};

std::vector<RepeatBlock> ReadRepeatTable(const std::string& path);
std::vector<RepeatBlock> ParseRepeatLines(const std::string& where, const std::vector<ToolText::TableLine>& lines);

// Adds the records of every block to the generation.
void ExpandRepeats(Generation& generation, const std::vector<RepeatBlock>& blocks, const ArtGen::Manifest& manifest);

} // namespace DscGen
