/*
 * Translates errno values into Win32 error codes, so that code written against Win32 can test
 * failures of POSIX calls. Several errno values share one code, so the translation cannot be
 * reversed. The caller passes the value in, and should save errno before another call overwrites
 * it.
 */
#include "platform/base/errors.h"

#include <cerrno>

DWORD Win32ErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    // ENOENT does not tell a missing file from a missing directory on the way to it; both become
    // file not found.
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
        return ERROR_BAD_PATHNAME;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ESPIPE:
        return ERROR_SEEK;
    case EIO:
        return ERROR_IO_DEVICE;
    case EAGAIN:
        return ERROR_LOCK_VIOLATION;
    case EBUSY:
        return ERROR_BUSY;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case EOVERFLOW:
        return ERROR_ARITHMETIC_OVERFLOW;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    // Values without a case still report a failure, never success.
    default:
        return ERROR_GEN_FAILURE;
    }
}
