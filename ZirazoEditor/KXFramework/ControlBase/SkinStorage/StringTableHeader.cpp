/*
 * Builds the text of a C++ header with one string constant per id and puts it in the
 * generated-code folder. The ids come from the application descriptor as a sorted set; each
 * becomes a symbol and an escaped literal on a line of its own, between a fixed head and tail.
 * Text is handled as UTF-8 throughout, and the finished text goes to the file writer in one piece.
 */
#include "KXFramework/ControlBase/SkinStorage/StringTableHeader.h"

#include "KXFramework/ControlBase/SkinStorage/SkinSourceFiles.h"
#include "KXFramework/ControlBase/SkinStorage/SkinUtils.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdio>
#include <filesystem>

namespace KX {

namespace {

const char* const kSlashLine =
    "//////////////////////////////////////////////////////////////////////////////////////////\n";

bool IsIdentifierCharacter(unsigned char character)
{
    // Bytes from 0x80 up pass, so a multi-byte UTF-8 character stays whole in the symbol.
    return character >= 0x80 || character == '_' || (character >= '0' && character <= '9')
        || (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

// The id inside a C string literal: a quote or a backslash would end or change it.
std::string EscapeLiteral(const std::string& text)
{
    std::string escaped;
    for (const char character : text) {
        if (character == '"' || character == '\\')
            escaped += '\\';
        escaped += character;
    }
    return escaped;
}

// With width 5 the id a.b gives StringID SID_a_b, two spaces of padding, then = _T("a.b"); and a
// line feed.
std::string IdLine(const WideString& id, int width)
{
    const std::string symbol = MakeStringIdSymbol(id);
    const std::string literal = EscapeLiteral(ToUtf8(id));
    // The first call measures without writing. Its result leaves out the terminating zero, hence
    // the extra byte below, which pop_back removes again.
    const int length = std::snprintf(nullptr, 0, "StringID SID_%-*s = _T(\"%s\");\n", width, symbol.c_str(), literal.c_str());
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(line.data(), line.size(), "StringID SID_%-*s = _T(\"%s\");\n", width, symbol.c_str(), literal.c_str());
    line.pop_back();
    return line;
}

} // namespace

std::string MakeStringIdSymbol(const WideString& id)
{
    std::string symbol = ToUtf8(id);
    for (char& character : symbol)
        if (!IsIdentifierCharacter(static_cast<unsigned char>(character)))
            character = '_';
    return symbol;
}

std::string MakeStringTableHeaderText(const std::set<WideString>& ids)
{
    int width = 0;
    // Widest id, so that the equals signs line up. The width is a minimum: a longer symbol is
    // written in full.
    for (const WideString& id : ids)
        width = std::max(width, static_cast<int>(id.GetLength()));
    std::string text;
    text += kSlashLine;
    text += "// This file is created by Farrowkit as part of the build of an KXFramework Application.\n";
    text += "// Don't modify this file. All modifications will be lost during the build process.\n";
    text += kSlashLine;
    text += "\n#ifndef APPLICATION_STRINGTABLES_H\n#define APPLICATION_STRINGTABLES_H\n\n";
    text += "using StringID = const _TCHAR * const;\n\n";
    for (const WideString& id : ids)
        text += IdLine(id, width);
    text += "\n#endif //!APPLICATION_STRINGTABLES_H\n";
    return text;
}

HRESULT WriteStringTableHeader(const RCPtr<LApplicationDescriptor>& application)
{
    // Without a skin folder the header's folder would be the file-system root.
    if (!SkinUtils::IsSkinFolderSet() || !application)
        return E_FAIL;
    const std::string text = MakeStringTableHeaderText(application->GetAllStringIds());
    const WideString folder = SkinUtils::GetGeneratedCodeFolder();
    std::filesystem::create_directories(std::filesystem::path(ToUtf8(folder)));
    return SkinUtils::ReplaceFileTextWhenChanged(folder, WideString("StringTables.h"), text);
}

} // namespace KX
