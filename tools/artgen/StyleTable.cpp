/*
 * Reads the style table into lists and answers lookups on them. Read passes each line to ReadLine,
 * which stores values itself and hands image kinds to ReadImageRow; syntax and duplicate names are
 * checked there. Names that an image row refers to are resolved later, in Accent and Size, so a
 * row may stand above the accents or sizes it uses, and an undefined name shows up only when it is
 * looked up.
 */
#include "StyleTable.h"

#include "TableText.h"

#include <algorithm>
#include <set>

namespace ArtGen {

namespace {

// ReadLine sends just these kinds to ReadImageRow and refuses an image kind left out here, so a
// new one must be added.
const std::set<std::string> kImageKinds = {"PANEL", "BAND", "KNOB", "BUTTON", "CURSOR", "ICON",
    // the value controls and the choosing buttons
    "WHEEL", "THUMB", "MARKER", "STATES", "TAB",
    // the number field's arrows
    "UPDOWN",
    // the tag filter's frame, icon and three-state box
    "FILTERFRAME", "FILTERICON", "TRISTATE",
    // the popup menus' check mark and submenu arrow
    "MENUMARKS",
    // the preset browser's favourite star and the entry editor's toolbar icons
    "STAR", "TOOLICON",
    // the editor's section panels
    "BIPOLAR", "FOCUS", "TOGGLE",

    // the push button and the scroll bars' pieces
    "PUSH", "CHANNEL", "SCROLLTHUMB", "STEP",
    // the about page and the search field
    "LOGO", "SEARCH", "GLASS",


    // the selectors' buttons
    "MIDICHANNEL", "LED",
    // the playing sections' keys
    "KEY",
    // the pack editor's bank slots
    "SLOTFRAME",
    // the device view's top panel
    "TOPBAR", "TOPBUTTON",
    // the preset editor page
    "BACKDROP", "VEIL", "OVERLAY"};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The pointer leads into the list and is good only until the list next changes.
const NamedText* FindNamed(const std::vector<NamedText>& list, const std::string& name)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const NamedText& n) { return n.name == name; });
    return found == list.end() ? nullptr : &*found;
}

// Spaces around the numbers are optional: "24x16" and "24 x 16" both give 24 and 16. On failure
// out may be partly written, so use it only after true.
bool ParseSize(const std::string& text, PixelSize& out)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    try {
        out.width = std::stoi(ToolText::Trim(text.substr(0, x)));
        out.height = std::stoi(ToolText::Trim(text.substr(x + 1)));
    } catch (const std::exception&) {
        return false;
    }
    return out.width > 0 && out.height > 0;
}

} // namespace

bool ParseRgba(const std::string& text, Rgba& out)
{
    if (text.size() != 9 || text[0] != '#')
        return false;
    // "#FF8000FF" gives 1, 128 / 255 = 0.502, 0 and 1; out is left alone until all four channels
    // have parsed.
    double channel[4];
    for (int i = 0; i < 4; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        channel[i] = (high * 16 + low) / 255.0;
    }
    out = {channel[0], channel[1], channel[2], channel[3], text};
    return true;
}

StyleTable StyleTable::Read(const std::string& path)
{
    StyleTable table;
    // Set before the lines are read, because Fail names the table with it.
    table.m_where = ToolText::FileName(path);
    for (const ToolText::TableLine& line : ToolText::ReadTable(path))
        table.ReadLine(line.fields, line.number);
    return table;
}

void StyleTable::ReadLine(const std::vector<std::string>& f, int line)
{
    // The line needs at least one field, as f[0] is read before the count is checked.
    if (kImageKinds.count(f[0]) != 0)
        return ReadImageRow(f, line);
    if (f.size() != 3 || f[1].empty())
        Fail(line, "expected \"KIND | name | value\"");
    if (f[0] == "COLOR" || f[0] == "ACCENT") {
        Rgba colour;
        if (!ParseRgba(f[2], colour))
            Fail(line, "colour \"" + f[2] + "\" is not #RRGGBBAA");
        // Colours and accents are separate lists, so one name may stand in both.
        std::vector<NamedText>& list = f[0] == "COLOR" ? m_colors : m_accents;
        if (FindNamed(list, f[1]) != nullptr)
            Fail(line, f[1] + " is defined twice");
        list.push_back({f[1], f[2]});
    } else if (f[0] == "SIZE") {
        PixelSize size;
        if (!ParseSize(f[2], size))
            Fail(line, "size \"" + f[2] + "\" is not \"W x H\"");
        // On a duplicate, emplace keeps the existing entry and reports false.
        if (!m_sizes.emplace(f[1], size).second)
            Fail(line, f[1] + " is defined twice");
    } else if (f[0] == "FONT") {
        if (FindNamed(m_fonts, f[1]) != nullptr)
            Fail(line, f[1] + " is defined twice");
        m_fonts.push_back({f[1], f[2]});
    } else {
        Fail(line, "unknown row kind \"" + f[0] + "\"");
    }
}

void StyleTable::ReadImageRow(const std::vector<std::string>& f, int line)
{
    // Five characters leave room for at least one before ".png".
    if (f.size() != 3 || f[1].size() < 5 || f[1].substr(f[1].size() - 4) != ".png")
        Fail(line, "expected \"KIND | file.png | key=value ...\"");
    for (const ImageRow& row : m_images)
        if (row.file == f[1])
            Fail(line, f[1] + " is defined twice");
    ImageRow row{line, f[0], f[1], {}};
    // Words part at spaces, so a literal size in a row is written without them: size=24x16.
    for (const std::string& word : ToolText::Split(f[2], ' ')) {
        if (word.empty())
            continue;
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0)
            Fail(line, "\"" + word + "\" is not key=value");
        // Splits at the first equals sign: a=b=c gives key a and value b=c. A repeated key keeps
        // its last value; an empty value passes here and is refused by Text.
        row.keys[word.substr(0, equals)] = word.substr(equals + 1);
    }
    m_images.push_back(row);
}

Rgba StyleTable::Color(const std::string& name) const
{
    const NamedText* colour = FindNamed(m_colors, name);
    if (colour == nullptr)
        throw std::runtime_error(m_where + ": the colour " + name + " is not defined");
    Rgba value;
    // The result can be ignored: ReadLine stored this text only after it had parsed.
    ParseRgba(colour->text, value);
    return value;
}

Rgba StyleTable::Accent(const ImageRow& row) const
{
    const std::string name = Text(row, "accent");
    const NamedText* accent = FindNamed(m_accents, name);
    if (accent == nullptr)
        Fail(row.line, "the accent " + name + " is not defined");
    // Fail does not return, so accent is not null from here on.
    Rgba value;
    ParseRgba(accent->text, value);
    return value;
}

PixelSize StyleTable::Size(const ImageRow& row) const
{
    const std::string name = Text(row, "size");
    // A SIZE name wins over reading the text as a literal size.
    const auto named = m_sizes.find(name);
    if (named != m_sizes.end())
        return named->second;
    PixelSize literal;
    if (!ParseSize(name, literal))
        Fail(row.line, "the size " + name + " is not defined");
    return literal;
}

std::string StyleTable::Text(const ImageRow& row, const std::string& key) const
{
    const auto found = row.keys.find(key);
    if (found == row.keys.end() || found->second.empty())
        Fail(row.line, row.file + " needs " + key + "=");
    return found->second;
}

int StyleTable::Number(const ImageRow& row, const std::string& key) const
{
    const std::string text = Text(row, key);
    int value = 0;
    if (!ToolText::ParseWholeNumber(text, value))
        Fail(row.line, key + "=" + text + " is not a whole number");
    return value;
}

void StyleTable::Fail(int line, const std::string& what) const
{
    ToolText::FailAt(m_where, line, what);
}

} // namespace ArtGen
