#pragma once
// What a save needs so that a crash never leaves a document half written: the bytes on the disk
// before the new file is renamed over the old one, and the rename itself made durable.

#include <cstdio>
#include <string>

namespace KX::Platform {

// Flushes the stream and asks the system to store its file's bytes on the disk.
bool FlushFileToDisk(std::FILE* file);

// Makes the latest renames in the folder durable. Best effort: false when it could not.
bool SyncFolder(const std::string& folder);

// Stores every byte written so far on the file system that holds path: one flush for a whole
// batch of files instead of one per file. False when it could not.
bool SyncFileSystem(const std::string& path);

} // namespace KX::Platform
