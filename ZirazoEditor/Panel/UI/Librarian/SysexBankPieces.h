#pragma once
// A SysEx file holding several patch dumps one after another (a bank as the instrument sends
// it) imported as several presets: each dump is put into a file of its own, in a folder of its
// own, named after the file and the dump's place ("Bank.syx" gives "Bank 1.syx" to "Bank 16.syx"),
// so that every import path takes the dumps one by one as it takes any dump file. The folder goes
// with the object.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <map>
#include <vector>

namespace KX {

// The SysEx messages of the bytes in file order, each up to and with its closing F7 (data bytes
// stay below 0x80, so an F7 ends a message wherever it stands); bytes after the last F7 are no
// message.
std::vector<std::vector<uint8_t>> SplitSysexMessages(const std::vector<uint8_t>& bytes);

class SysexBankPieces {
public:
    // Files that are no ".syx" file, or hold one message or none, stay as they are.
    explicit SysexBankPieces(const std::vector<WideString>& paths);
    ~SysexBankPieces();
    SysexBankPieces(const SysexBankPieces&) = delete;
    SysexBankPieces& operator=(const SysexBankPieces&) = delete;

    // The paths with every bank file replaced by its dumps' files, in order.
    const std::vector<WideString>& GetPaths() const noexcept { return m_paths; }
    // How the player knows a path: a dump's file as its bank file and place ("Bank.syx, dump 3").
    WideString Describe(const WideString& path) const;

private:
    std::vector<WideString> m_paths;
    std::map<WideString, WideString> m_descriptions;
    WideString m_folder;
};

} // namespace KX
