/*
 * Supplies a temporary path, random GUID text, and folders that are created for, or checked
 * against, the current user. No state is kept between calls, and failed system calls come back as
 * codes made by SystemErrorFromErrno. CreatePrivateFolderTree repeats CreatePrivateFolder from the
 * top folder down, while CheckOwnFolder only looks and changes nothing.
 */
#include "KXFramework/Platform/Files/InstallerFolders.h"

#include "KXFramework/Platform/System/SystemErrorCodes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KX::Platform {

namespace {

int FillRandom(unsigned char* bytes, size_t count)
{
    size_t filled = 0;
    while (filled < count) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // asks again for the rest.
        const ssize_t got = ::getrandom(bytes + filled, count - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return SystemErrorFromErrno(errno);
        filled += static_cast<size_t>(got);
    }
    return 0;
}

} // namespace

std::string GetTempFolderPath()
{
    const char* variable = std::getenv("TMPDIR");
    std::string folder = variable ? variable : "";
    if (folder.empty())
        folder = "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

int CreateGuidText(std::string& text)
{
    unsigned char bytes[16];
    if (const int result = FillRandom(bytes, sizeof bytes))
        return result;
    // The high four bits become 4 and the low four stay random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char buffer[37];
    std::snprintf(buffer, sizeof buffer,
        "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
        bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    text = buffer;
    return 0;
}

int CreatePrivateFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0 ? 0 : SystemErrorFromErrno(errno);
}

int CreatePrivateFolderTree(const std::string& path)
{
    // The search starts at 1 to skip the root slash: "/a/b/c" creates "/a", then "/a/b", and the
    // last call creates the whole path.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const int result = CreatePrivateFolder(path.substr(0, slash));
        if (result != 0 && result != kErrorAlreadyExists)
            return result;
    }
    return CreatePrivateFolder(path);
}

int CheckOwnFolder(const std::string& path)
{
    // lstat does not follow a link at the path, so a link to a folder fails the S_ISDIR test.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return SystemErrorFromErrno(errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return kErrorAccessDenied;
    return 0;
}

} // namespace KX::Platform
