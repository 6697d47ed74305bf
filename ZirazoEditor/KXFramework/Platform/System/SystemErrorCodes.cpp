/*
 * Folds errno values into a few Windows codes; a value without a case of its own, 0 included,
 * comes out as the general failure.
 */
#include "KXFramework/Platform/System/SystemErrorCodes.h"

#include <cerrno>

namespace KX::Platform {

int SystemErrorFromErrno(int error) noexcept
{
    switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case ELOOP:
    case EROFS: return kErrorAccessDenied;
    case EWOULDBLOCK: return kErrorSharingViolation;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case EEXIST: return kErrorAlreadyExists;
    default: return kErrorGenFailure;
    }
}

} // namespace KX::Platform
