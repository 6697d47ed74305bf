#pragma once
// The folders of the installer launcher, in place of the temporary path and new GUIDs (the common
// application-data folder is the data home of XdgFolders.h). Results are 0 or a Windows system error code (SystemErrorCodes.h).

#include <string>

namespace KX::Platform {

// $TMPDIR when set, else the system's temporary folder, always ending in "/".
std::string GetTempFolderPath();

// A new random (version 4) GUID as 36 lower-case characters, 8-4-4-4-12 digits joined by hyphens.
int CreateGuidText(std::string& text);

// Creates one folder, mode 0700 (kErrorAlreadyExists when something is already there).
int CreatePrivateFolder(const std::string& path);
// Creates the folder and every missing parent, each mode 0700; kErrorAlreadyExists when the
// folder was already there.
int CreatePrivateFolderTree(const std::string& path);
// 0 when the path is a folder of its own (no link) owned by this user, else kErrorAccessDenied
// (or the code of the failed look-up).
int CheckOwnFolder(const std::string& path);

} // namespace KX::Platform
