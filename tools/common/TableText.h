#pragma once
// The line tables of the resource generators: "#" starts a comment line, fields are separated by
// "|", blanks around a field do not count. Errors name the table file and its line.

#include <stdexcept>
#include <string>
#include <vector>

namespace ToolText {

std::string Trim(const std::string& text);
std::vector<std::string> Split(const std::string& text, char separator);

// One line of a table that is neither empty nor a comment.
struct TableLine {
    int number = 0;                  // 1-based line number in the file
    std::string text;                // trimmed
    std::vector<std::string> fields; // split at "|"
};

// Every meaningful line of a table's text.
std::vector<TableLine> ParseTable(const std::string& text);

// Reads every meaningful line; a file that cannot be read throws.
std::vector<TableLine> ReadTable(const std::string& path);

// The file's bytes; a file that cannot be read throws.
std::string ReadFileText(const std::string& path);

// Writes the file whole; a file that cannot be written throws.
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A whole decimal number that fills the text; false for anything else.
bool ParseWholeNumber(const std::string& text, int& out);

// "Style.table:12: what", the form every generator error takes.
[[noreturn]] void FailAt(const std::string& where, int line, const std::string& what);

// Base file name of a path ("a/b/Style.table" -> "Style.table").
std::string FileName(const std::string& path);

} // namespace ToolText
