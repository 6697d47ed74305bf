#pragma once
// A ZIP archive written as a file manager's archiver writes one, every entry stored as it is (no
// compression), so a scenario can hand the editor archives of any make without an archiver.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace KXAcceptance {

// The entries (name, bytes) in the order given; false when the file could not be written.
bool WriteStoredZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace KXAcceptance
