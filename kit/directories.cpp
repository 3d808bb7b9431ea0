// The kit's folder functions (<dir.h>) and DOS file attributes (<dos.h>'s
// _dos_getfileattr / _dos_setfileattr) over DOS names, resolved by the PC
// (dos_file_names.h) inside the drives of the settings.
#define QUORVEX_DOS_HOST_NAMES  // this file calls the host's functions by their own names
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos_files.h"
#include "dos_names.h"
#include "machine.h"
#include "weak.h"

#include "dir.h"
#include "dos.h"

namespace {

void copy_out(char* to, const std::string& from, size_t room) {
    if (!to) return;
    std::strncpy(to, from.c_str(), room - 1);
    to[room - 1] = 0;
}

// The search handle kept in ff_reserved.
void store_id(struct ffblk* f, DosSearchId id) { std::memcpy(f->ff_reserved, &id, sizeof id); }
DosSearchId load_id(const struct ffblk* f) {
    DosSearchId id;
    std::memcpy(&id, f->ff_reserved, sizeof id);
    return id;
}

void fill(struct ffblk* f, const DosFound& found) {
    f->ff_attrib = char(found.attributes);
    f->ff_ftime = found.time;
    f->ff_fdate = found.date;
    f->ff_fsize = long(found.size);
    copy_out(f->ff_name, found.name, sizeof f->ff_name);
}

}  // namespace

QUORVEX_DOS_WEAK int findfirst(const char* pattern, struct ffblk* ffblk, int attrib) {
    if (!pattern || !ffblk) return dos_result(doserr::path_not_found);
    PcEntry entry;
    DosSearchId id = 0;
    DosFound found;
    uint16_t error = dos_find_first(pattern, uint8_t(attrib), id, found);
    if (error) return dos_result(error);
    store_id(ffblk, id);
    fill(ffblk, found);
    return 0;
}

QUORVEX_DOS_WEAK int findnext(struct ffblk* ffblk) {
    if (!ffblk) return dos_result(doserr::no_more_files);
    PcEntry entry;
    DosFound found;
    uint16_t error = dos_find_next(load_id(ffblk), found);
    if (error) return dos_result(error);
    fill(ffblk, found);
    return 0;
}

QUORVEX_DOS_WEAK int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
    std::string p = path ? path : "";
    int flags = 0;
    std::string d, folders, n, e;
    if (p.size() >= 2 && p[1] == ':') {
        d = p.substr(0, 2);
        p.erase(0, 2);
        flags |= DRIVE;
    }
    const size_t slash = p.find_last_of("\\/");
    if (slash != std::string::npos) {
        folders = p.substr(0, slash + 1);
        p.erase(0, slash + 1);
        flags |= DIRECTORY;
    }
    const size_t dot = (p == "." || p == "..") ? std::string::npos : p.rfind('.');
    if (dot != std::string::npos) {
        e = p.substr(dot);
        p.erase(dot);
        flags |= EXTENSION;
    }
    n = p;
    if (!n.empty()) flags |= FILENAME;
    if ((n + e).find_first_of("*?") != std::string::npos) flags |= WILDCARDS;
    copy_out(drive, d, MAXDRIVE);
    copy_out(dir, folders, MAXDIR);
    copy_out(name, n, MAXFILE);
    copy_out(ext, e, MAXEXT);
    return flags;
}

std::string dos_path_merge(const char* drive, const char* dir, const char* name, const char* ext) {
    std::string p;
    if (drive && *drive) {
        p += drive[0];
        p += ':';
    }
    if (dir && *dir) {
        p += dir;
        if (p.back() != '\\' && p.back() != '/') p += '\\';
    }
    if (name) p += name;
    if (ext && *ext) {
        if (ext[0] != '.') p += '.';
        p += ext;
    }
    return p;
}

QUORVEX_DOS_WEAK void fnmerge(char* path, const char* drive, const char* dir, const char* name, const char* ext) {
    if (!path) return;
    copy_out(path, dos_path_merge(drive, dir, name, ext), MAXPATH);
}

QUORVEX_DOS_WEAK int getdisk(void) {
    PcEntry entry;
    return dos_current_drive();
}

QUORVEX_DOS_WEAK int setdisk(int drive) {
    PcEntry entry;
    if (drive >= 0 && drive < 26) dos_select_drive(uint8_t(drive));
    return dos_drive_count();
}

QUORVEX_DOS_WEAK int getcurdir(int drive, char* directory) {
    PcEntry entry;
    const uint8_t d = drive == 0 ? dos_current_drive() : uint8_t(drive - 1);
    std::string dir;
    if (drive < 0 || drive > 26 || dos_current_directory(d, dir) != 0) return dos_result(doserr::invalid_drive);
    copy_out(directory, dir, MAXDIR);
    return 0;
}

QUORVEX_DOS_WEAK char* quorvex_getcwd(char* buf, size_t size) QUORVEX_DOS_NOTHROW {
    const long long buflen = (long long)(ssize_t)size;  // Turbo C's length is an int: a negative one is no room
    PcEntry entry;
    const uint8_t d = dos_current_drive();
    std::string dir;
    dos_current_directory(d, dir);
    const std::string full = std::string(1, char('A' + d)) + ":\\" + dir;
    if (!buf) {
        const size_t room = buflen > 0 ? size_t(buflen) : full.size() + 1;
        if (room < full.size() + 1) {
            errno = ERANGE;
            return nullptr;
        }
        buf = static_cast<char*>(std::malloc(room));
        if (!buf) return nullptr;
        std::memcpy(buf, full.c_str(), full.size() + 1);
        return buf;
    }
    if (buflen <= 0 || size_t(buflen) < full.size() + 1) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buf, full.c_str(), full.size() + 1);
    return buf;
}

QUORVEX_DOS_WEAK int quorvex_chdir(const char* path) QUORVEX_DOS_NOTHROW {
    if (!path) return dos_result(doserr::path_not_found);
    PcEntry entry;
    return dos_result(dos_change_directory(path));
}

QUORVEX_DOS_WEAK int quorvex_mkdir(const char* path, ...) {
    if (!path) return dos_result(doserr::path_not_found);
    PcEntry entry;
    return dos_result(dos_make_directory(path));
}

QUORVEX_DOS_WEAK int quorvex_rmdir(const char* path) QUORVEX_DOS_NOTHROW {
    if (!path) return dos_result(doserr::path_not_found);
    PcEntry entry;
    return dos_result(dos_remove_directory(path));
}

QUORVEX_DOS_WEAK unsigned _dos_getfileattr(const char* name, unsigned* attrib) {
    if (!name || !attrib) return unsigned(dos_result(doserr::path_not_found) ? doserr::path_not_found : 0);
    PcEntry entry;
    uint8_t a = 0;
    uint16_t error = dos_get_attributes(name, a);
    if (error) {
        errno = errno_of_dos(error);
        return error;
    }
    *attrib = a;
    return 0;
}

QUORVEX_DOS_WEAK unsigned _dos_setfileattr(const char* name, unsigned attrib) {
    if (!name) return unsigned(dos_result(doserr::path_not_found) ? doserr::path_not_found : 0);
    PcEntry entry;
    uint16_t error = dos_set_attributes(name, uint8_t(attrib));
    if (error) errno = errno_of_dos(error);
    return error;
}
