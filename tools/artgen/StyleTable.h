#pragma once
// The style table: colours, section accents, sizes, font families and the image rows, read from
// Style.table. Every fault names the table and its line.

#include <map>
#include <string>
#include <vector>

namespace ArtGen {

// A colour as the table writes it, "#RRGGBBAA", with its components in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    std::string text;
};

// Parses "#RRGGBBAA"; anything else gives false.
bool ParseRgba(const std::string& text, Rgba& out);

struct PixelSize {
    int width = 0;
    int height = 0;
};

// An image row: its kind (PANEL, BAND, KNOB, BUTTON, CURSOR, ICON), file and key=value settings.
struct ImageRow {
    int line = 0;
    std::string kind;
    std::string file;
    std::map<std::string, std::string> keys;
};

struct NamedText {
    std::string name;
    std::string text;
};

class StyleTable {
public:
    static StyleTable Read(const std::string& path);

    const std::vector<NamedText>& Colors() const { return m_colors; }
    const std::vector<NamedText>& Accents() const { return m_accents; }
    const std::vector<NamedText>& Fonts() const { return m_fonts; }
    const std::vector<ImageRow>& Images() const { return m_images; }

    // Lookups for image rows; an unknown name or a missing key throws, naming the row.
    Rgba Color(const std::string& name) const;
    Rgba Accent(const ImageRow& row) const;
    PixelSize Size(const ImageRow& row) const;
    std::string Text(const ImageRow& row, const std::string& key) const;
    int Number(const ImageRow& row, const std::string& key) const;

    [[noreturn]] void Fail(int line, const std::string& what) const;

private:
    void ReadLine(const std::vector<std::string>& fields, int line);
    void ReadImageRow(const std::vector<std::string>& fields, int line);

    std::string m_where;
    std::vector<NamedText> m_colors;
    std::vector<NamedText> m_accents;
    std::vector<NamedText> m_fonts;
    std::map<std::string, PixelSize> m_sizes;
    std::vector<ImageRow> m_images;
};

} // namespace ArtGen
