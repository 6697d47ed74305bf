#pragma once
// The user's folders in place of the Windows known folders: the XDG base directories, the
// documents folder and a private folder for the program's sockets. Paths are UTF-8 without a
// trailing slash; an XDG variable that is unset, empty or not absolute falls back to its default,
// as the XDG rules say.

#include <string>

namespace KX::Platform {

// The folder that holds the running program's file.
std::string GetProgramFolder();
// $HOME, else the home folder of the user's account entry.
std::string GetHomeFolder();
// $XDG_DATA_HOME, else ~/.local/share.
std::string GetDataHome();
// $XDG_CONFIG_HOME, else ~/.config.
std::string GetConfigHome();
// $XDG_DOCUMENTS_DIR, else what the user's folders file ($XDG_CONFIG_HOME/user-dirs.dirs, which
// desktops write in the user's language) names as XDG_DOCUMENTS_DIR, else ~/Documents: the
// folder `xdg-user-dir DOCUMENTS` answers.
std::string GetDocumentsFolder();
// The folder the text of a user-dirs.dirs file gives the key (the last line that sets it wins,
// as when the shell reads the file): "$HOME/<path>" under home, or an absolute "/<path>", in
// double quotes with the shell's backslash escapes. Empty when no line gives it a usable value.
std::string ParseUserDirsEntry(const std::string& text, const std::string& key, const std::string& home);
// A folder that only this user may enter, for sockets and lock files: $XDG_RUNTIME_DIR when it
// is private, else /tmp/kx-<uid>, made with mode 0700 when missing. Empty, with the reason in
// error, when neither is private.
std::string GetPrivateRuntimeFolder(std::string& error);

// A private folder with a short path that stands for the given one, for a socket whose path in
// that folder would be too long for a socket's address: /tmp/kx-<uid>/<hash of folder>, made
// with mode 0700 when missing, one per folder so that two sessions' runtime folders stay apart.
// Empty, with the reason in error, when it cannot be made private.
std::string GetShortPrivateFolderFor(const std::string& folder, std::string& error);

} // namespace KX::Platform
