#pragma once
// A private folder (mode 0700) under /tmp for a fuzz target's sockets and files, removed with
// everything in it when the target ends. Declared before what lives in it, it goes last.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace FuzzSupport {

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& stem)
    {
        std::string pattern = "/tmp/" + stem + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace FuzzSupport
