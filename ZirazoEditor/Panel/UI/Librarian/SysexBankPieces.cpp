/*
 * Cuts files of several SysEx messages into temporary files of one message each. The constructor
 * does all the work: it splits each file at its F7 bytes and lists the pieces in place of the
 * bank, while other paths pass through. The pieces last only as long as the object, so it must
 * outlive every use of its paths.
 */
#include "Panel/UI/Librarian/SysexBankPieces.h"

#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace KX {

namespace {

constexpr uint8_t kSysexEnd = 0xF7;
constexpr WideChar kPieceDumpExtension[] = u"syx";

// A fresh folder for the pieces; empty when none could be made.
std::string MakePiecesFolder()
{
    std::error_code ec;
    // mkdtemp writes the unique name over the six X characters, so pattern holds the real folder
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "velmora-bank-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

} // namespace

std::vector<std::vector<uint8_t>> SplitSysexMessages(const std::vector<uint8_t>& bytes)
{
    std::vector<std::vector<uint8_t>> messages;
    size_t start = 0;
    for (size_t at = 0; at < bytes.size(); ++at)
        if (bytes[at] == kSysexEnd) {
            // The end of a range is exclusive, so the + 1 takes in the F7: F0 01 F7 F0 02 F7 gives
            // the ranges 0 to 3 and 3 to 6.
            messages.emplace_back(bytes.begin() + std::ptrdiff_t(start), bytes.begin() + std::ptrdiff_t(at) + 1);
            start = at + 1;
        }
    return messages;
}

SysexBankPieces::SysexBankPieces(const std::vector<WideString>& paths)
{
    for (const WideString& path : paths) {
        std::vector<uint8_t> bytes;
        std::vector<std::vector<uint8_t>> dumps;
        if (HasFileExtension(path, kPieceDumpExtension) && ReadWholeFile(path, bytes))
            dumps = SplitSysexMessages(bytes);
        // The folder is made at the first bank file, so a list without one leaves nothing on disk.
        if (dumps.size() > 1 && m_folder.IsEmpty())
            m_folder = FromUtf8(MakePiecesFolder());
        if (dumps.size() <= 1 || m_folder.IsEmpty()) {
            m_paths.push_back(path);
            continue;
        }
        // Each bank file gets a folder of its own: two banks of the same name do not meet.
        const WideString folder = m_folder + u"/" + WideString::FromInt(int32_t(m_paths.size()));
        CreateFolderPath(folder);
        const WideString stem = RemoveFileExtension(GetFileName(path));
        for (size_t n = 0; n < dumps.size(); ++n) {
            const WideString piece = folder + u"/" + stem + u" " + WideString::FromInt(int32_t(n + 1)) + u".syx";
            // A dump that cannot be written is left out, and the later ones keep their numbers.
            if (!WriteWholeFile(piece, dumps[n].data(), dumps[n].size(), false))
                continue;
            m_paths.push_back(piece);
            m_descriptions[piece] = WideString::Format(u"%s, dump %d", path.GetConstBuffer(), int32_t(n + 1));
        }
    }
}

SysexBankPieces::~SysexBankPieces()
{
    if (m_folder.IsEmpty())
        return;
    std::error_code ec;
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(std::filesystem::path(ToUtf8(m_folder)), ec);
}

WideString SysexBankPieces::Describe(const WideString& path) const
{
    const auto found = m_descriptions.find(path);
    return found != m_descriptions.end() ? found->second : path;
}

} // namespace KX
