#include "TableText.h"

#include <fstream>
#include <sstream>

namespace ToolText {

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, separator);)
        fields.push_back(Trim(field));
    if (!text.empty() && text.back() == separator)
        fields.emplace_back();
    return fields;
}

std::vector<TableLine> ReadTable(const std::string& path)
{
    return ParseTable(ReadFileText(path));
}

std::vector<TableLine> ParseTable(const std::string& content)
{
    std::istringstream in(content);
    std::vector<TableLine> lines;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        lines.push_back({number, text, Split(text, '|')});
    }
    return lines;
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error(path + ": cannot be written");
}

bool ParseWholeNumber(const std::string& text, int& out)
{
    size_t used = 0;
    try {
        out = std::stoi(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used != 0 && used == text.size();
}

void FailAt(const std::string& where, int line, const std::string& what)
{
    throw std::runtime_error(where + ":" + std::to_string(line) + ": " + what);
}

std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace ToolText
