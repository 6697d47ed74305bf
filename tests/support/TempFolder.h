/*
 * The constructor makes a randomly named folder, names given to the members are resolved inside
 * it, and the destructor deletes the whole tree.
 */
#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace KXTest {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("kxtest-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        // With an error code a failed removal is not thrown; an exception leaving the destructor
        // would end the test process.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        const auto path = m_path / name;
        // ofstream creates no folders, so "bin/tool" needs "bin" made first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Takes a full path, not a name inside the folder; a file that cannot be opened reads as an
    // empty string.
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

} // namespace KXTest
