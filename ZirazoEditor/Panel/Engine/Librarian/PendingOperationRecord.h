#pragma once
// A small text file, one line per item, that says what a bulk library operation is about to
// change. It is on the disk before the operation writes anything and goes once the operation's
// document is saved, so the next start can tell an operation killed half-way and undo it.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdio>
#include <vector>

namespace KX {

// A library document's record lies beside it, named after it with this added.
inline constexpr WideChar kPendingRecordSuffix[] = u".pending";

class PendingOperationRecord {
public:
    PendingOperationRecord() = default;
    ~PendingOperationRecord();
    PendingOperationRecord(const PendingOperationRecord&) = delete;
    PendingOperationRecord& operator=(const PendingOperationRecord&) = delete;

    // Writes the record at path with the given lines and stores it on the disk; false when it
    // could not be written (nothing is left at path then).
    bool Start(const WideString& path, const std::vector<WideString>& lines);
    // One more line, written at once but not flushed: it only has to survive a killed process.
    void Add(const WideString& line);
    // The operation is complete: the record goes.
    void Finish();
    bool IsOpen() const noexcept { return m_file != nullptr; }

    // The complete lines of a record left behind; a last line cut off by a kill is not one.
    // Empty when there is no record.
    static std::vector<WideString> Read(const WideString& path);
    static void Remove(const WideString& path);

private:
    bool WriteLine(const WideString& line);

    std::FILE* m_file = nullptr;
    WideString m_path;
};

} // namespace KX
