/*
 * Maps a display name to one lock file and waits on an exclusive flock of it, for as long as
 * another holder keeps it.
 */
#include "XdndSelectionTurn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>

namespace KXAcceptance {

namespace {

std::string LockPathFor(const std::string& displayName)
{
    std::string path = "/tmp/kx-xdnd-selection-";
    for (const char c : displayName)
        path += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return path + ".lock";
}

} // namespace

XdndSelectionTurn::XdndSelectionTurn(const std::string& displayName)
{
    m_lock = ::open(LockPathFor(displayName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A failed open or flock leaves this false instead of throwing, so callers check Held().
    m_held = m_lock >= 0 && ::flock(m_lock, LOCK_EX) == 0;
}

XdndSelectionTurn::~XdndSelectionTurn()
{
    if (m_lock >= 0)
        ::close(m_lock); // and with it the turn
}

} // namespace KXAcceptance
