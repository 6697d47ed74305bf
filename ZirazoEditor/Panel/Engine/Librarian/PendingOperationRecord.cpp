#include "Panel/Engine/Librarian/PendingOperationRecord.h"

#include "KXFramework/Platform/Files/FileSync.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <fstream>
#include <string>

namespace KX {

PendingOperationRecord::~PendingOperationRecord()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool PendingOperationRecord::Start(const WideString& path, const std::vector<WideString>& lines)
{
    Finish();
    m_path = path;
    m_file = std::fopen(ToUtf8(path).c_str(), "w");
    if (m_file == nullptr)
        return false;
    bool written = true;
    for (const WideString& line : lines)
        written = written && WriteLine(line);
    // The record must be on the disk before any file it names can be.
    if (written && Platform::FlushFileToDisk(m_file)) {
        Platform::SyncFolder(ToUtf8(GetFolderPath(path)));
        return true;
    }
    Finish();
    return false;
}

void PendingOperationRecord::Add(const WideString& line)
{
    if (m_file != nullptr)
        WriteLine(line);
}

void PendingOperationRecord::Finish()
{
    if (m_file == nullptr)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    Remove(m_path);
}

bool PendingOperationRecord::WriteLine(const WideString& line)
{
    const std::string text = ToUtf8(line) + "\n";
    // One write per line, so a killed process leaves whole lines and at most one cut-off tail.
    return std::fwrite(text.data(), 1, text.size(), m_file) == text.size() && std::fflush(m_file) == 0;
}

std::vector<WideString> PendingOperationRecord::Read(const WideString& path)
{
    std::vector<WideString> lines;
    std::ifstream in(ToUtf8(path), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof())
            break; // no newline: the write of this line never finished
        lines.push_back(FromUtf8(line));
    }
    return lines;
}

void PendingOperationRecord::Remove(const WideString& path)
{
    if (PathExists(path))
        RemoveFile(path);
}

} // namespace KX
