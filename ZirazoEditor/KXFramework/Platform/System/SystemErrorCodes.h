#pragma once
// The Windows system error codes the installer launcher prints and returns, and the mapping of a
// C library errno onto them.

namespace KX::Platform {

constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorGenFailure = 31;
constexpr int kErrorSharingViolation = 32;
constexpr int kErrorDiskFull = 112;
constexpr int kErrorAlreadyExists = 183;
constexpr int kErrorResourceNameNotFound = 1814;

// ENOENT -> 2, ENOTDIR -> 3, EACCES/EPERM/ELOOP/EROFS -> 5, EWOULDBLOCK -> 32,
// ENOSPC/EDQUOT -> 112, EEXIST -> 183; anything else -> 31.
int SystemErrorFromErrno(int error) noexcept;

} // namespace KX::Platform
