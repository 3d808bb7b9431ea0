// What the kit's file functions share: DOS errors as errno, and a DOS name
// resolved under the PC's lock.
#pragma once

#include <cerrno>
#include <string>

#include "dos_file_names.h"

// The errno for a DOS error code.
inline int errno_of_dos(uint16_t error) {
    switch (error) {
    case 0: return 0;
    case doserr::file_not_found:
    case doserr::path_not_found:
    case doserr::no_more_files: return ENOENT;
    case doserr::too_many_open_files: return EMFILE;
    case doserr::invalid_handle: return EBADF;
    case doserr::invalid_drive: return ENODEV;
    case doserr::not_same_device: return EXDEV;
    default: return EACCES;
    }
}

extern "C" int _doserrno;  // the DOS error code of the last failed call (<dos.h>)

// Sets errno (and _doserrno, DOS's own code) for error and returns -1, or
// returns 0 for no error.
inline int dos_result(uint16_t error) {
    if (error == 0) return 0;
    __atomic_store_n(&_doserrno, int(error), __ATOMIC_RELAXED);  // the kit may be called from threads
    errno = errno_of_dos(error);
    return -1;
}

// A DOS path put together from its parts, as fnmerge and _makepath build it:
// "D:" from the drive's first letter, the folder with a backslash after it,
// the name, and the extension with its dot. Each part may be null or empty.
std::string dos_path_merge(const char* drive, const char* dir, const char* name, const char* ext);
