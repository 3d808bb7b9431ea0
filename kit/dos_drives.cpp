// Drives as DOS programs ask about them: the free space (getdfree,
// _dos_getdiskfree) of the host folder a drive maps, the current drive in
// Microsoft C's form, Microsoft C's find functions and memory blocks, and
// Turbo C's searchpath.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/statvfs.h>

#include "dos_names.h"
#include "machine.h"
#include "weak.h"

#include "alloc.h"
#include "dir.h"
#include "dos.h"
#include "time.h"

namespace {

constexpr unsigned bytes_per_sector = 512;
constexpr unsigned sectors_per_cluster = 64;  // 32 KiB clusters, as a large FAT16 disk had

// Free and total clusters of drive (0 current, 1 = A:); false for no such drive.
bool drive_space(unsigned drive, unsigned& avail, unsigned& total) {
    const uint8_t d = drive == 0 ? dos_current_drive() : uint8_t(drive - 1);
    if (drive > 26) return false;
    const std::string root = std::string(1, char('A' + d)) + ":\\";
    DosPath p = dos_resolve(root, DosNameUse::folder, false);
    if (p.error || p.folder < 0) return false;
    struct statvfs fs {};
    if (fstatvfs(p.folder, &fs) != 0) return false;
    const unsigned long long cluster = bytes_per_sector * sectors_per_cluster;
    const unsigned long long free_bytes = (unsigned long long)fs.f_bavail * fs.f_frsize;
    const unsigned long long all_bytes = (unsigned long long)fs.f_blocks * fs.f_frsize;
    avail = unsigned(std::min<unsigned long long>(free_bytes / cluster, 0xFFFF));
    total = unsigned(std::min<unsigned long long>(all_bytes / cluster, 0xFFFF));
    return true;
}

void store_id(struct find_t* f, DosSearchId id) { std::memcpy(f->reserved, &id, sizeof id); }

void fill(struct find_t* f, const DosFound& found) {
    f->attrib = char(found.attributes);
    f->wr_time = found.time;
    f->wr_date = found.date;
    f->size = long(found.size);
    std::strncpy(f->name, found.name.c_str(), sizeof f->name - 1);
    f->name[sizeof f->name - 1] = 0;
}

}  // namespace

QUORVEX_DOS_WEAK void getdfree(unsigned char drive, struct dfree* dtable) {
    if (!dtable) return;
    PcEntry entry;
    unsigned avail = 0, total = 0;
    if (!drive_space(drive, avail, total)) {
        dtable->df_sclus = 0xFFFF;
        return;
    }
    dtable->df_avail = avail;
    dtable->df_total = total;
    dtable->df_bsec = bytes_per_sector;
    dtable->df_sclus = sectors_per_cluster;
}

QUORVEX_DOS_WEAK unsigned _dos_getdiskfree(unsigned drive, struct diskfree_t* diskspace) {
    if (!diskspace) return doserr::invalid_drive;
    PcEntry entry;
    unsigned avail = 0, total = 0;
    if (!drive_space(drive, avail, total)) {
        errno = EINVAL;
        return doserr::invalid_drive;
    }
    diskspace->avail_clusters = avail;
    diskspace->total_clusters = total;
    diskspace->sectors_per_cluster = sectors_per_cluster;
    diskspace->bytes_per_sector = bytes_per_sector;
    return 0;
}

QUORVEX_DOS_WEAK void _dos_getdrive(unsigned* drive) {
    if (!drive) return;
    PcEntry entry;
    *drive = unsigned(dos_current_drive()) + 1;
}

QUORVEX_DOS_WEAK void _dos_setdrive(unsigned drive, unsigned* numdrives) {
    PcEntry entry;
    if (drive >= 1 && drive <= 26) dos_select_drive(uint8_t(drive - 1));
    if (numdrives) *numdrives = dos_drive_count();
}

QUORVEX_DOS_WEAK unsigned _dos_findfirst(const char* name, unsigned attrib, struct find_t* fileinfo) {
    if (!name || !fileinfo) return doserr::path_not_found;
    PcEntry entry;
    DosSearchId id = 0;
    DosFound found;
    const uint16_t error = dos_find_first(name, uint8_t(attrib), id, found);
    if (error) {
        dos_result(error);
        return error;
    }
    store_id(fileinfo, id);
    fill(fileinfo, found);
    return 0;
}

QUORVEX_DOS_WEAK unsigned _dos_findnext(struct find_t* fileinfo) {
    if (!fileinfo) return doserr::no_more_files;
    PcEntry entry;
    DosSearchId id;
    std::memcpy(&id, fileinfo->reserved, sizeof id);
    DosFound found;
    const uint16_t error = dos_find_next(id, found);
    if (error) {
        dos_result(error);
        return error;
    }
    fill(fileinfo, found);
    return 0;
}

QUORVEX_DOS_WEAK unsigned _dos_allocmem(unsigned size, unsigned* seg) {
    unsigned got = 0;
    const int largest = allocmem(size, &got);
    if (largest == -1) {
        if (seg) *seg = got;
        return 0;
    }
    if (seg) *seg = unsigned(largest);
    errno = ENOMEM;
    return 8;  // DOS: not enough memory
}

QUORVEX_DOS_WEAK unsigned _dos_freemem(unsigned seg) {
    if (freemem(seg) == 0) return 0;
    errno = EINVAL;
    return 9;  // DOS: invalid memory block
}

QUORVEX_DOS_WEAK char* searchpath(const char* file) {
    static char found[MAXPATH];
    if (!file || !*file) return nullptr;
    auto here = [&](const std::string& name) -> bool {
        struct ffblk f;
        if (findfirst(name.c_str(), &f, 0) != 0) return false;
        char drive[MAXDRIVE], dir[MAXDIR], base[MAXFILE], ext[MAXEXT];
        fnsplit(name.c_str(), drive, dir, base, ext);
        std::string full;
        if (!*drive || dir[0] != '\\') {
            // A name relative to a drive's current directory: made whole.
            const int d = *drive ? (std::toupper((unsigned char)drive[0]) - 'A' + 1) : 0;
            char current[MAXDIR];
            if (getcurdir(d, current) != 0) return false;
            const char letter = char(*drive ? std::toupper((unsigned char)drive[0]) : 'A' + getdisk());
            full = std::string(1, letter) + ":\\" + current;
            if (!full.empty() && full.back() != '\\') full += '\\';
            full += dir;
        } else {
            full = std::string(drive) + dir;
        }
        full += f.ff_name;
        if (full.size() >= sizeof found) return false;
        std::strcpy(found, full.c_str());
        return true;
    };
    if (here(file)) return found;
    const char* path = std::getenv("PATH");
    if (!path || std::strpbrk(file, ":\\/")) return nullptr;
    std::string list = path;
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(';', at);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(at, end - at);
        if (!folder.empty()) {
            if (folder.back() != '\\') folder += '\\';
            if (here(folder + file)) return found;
        }
        at = end + 1;
    }
    return nullptr;
}

QUORVEX_DOS_WEAK char* _strdate(char* buf) {
    struct dosdate_t d;
    _dos_getdate(&d);
    std::snprintf(buf, 9, "%02u/%02u/%02u", unsigned(d.month) % 100, unsigned(d.day) % 100, unsigned(d.year) % 100);
    return buf;
}

QUORVEX_DOS_WEAK char* _strtime(char* buf) {
    struct dostime_t t;
    _dos_gettime(&t);
    std::snprintf(buf, 9, "%02u:%02u:%02u", unsigned(t.hour) % 100, unsigned(t.minute) % 100, unsigned(t.second) % 100);
    return buf;
}

QUORVEX_DOS_WEAK void getfat(unsigned char drive, struct fatinfo* dtable) {
    if (!dtable) return;
    PcEntry entry;
    unsigned avail = 0, total = 0;
    if (!drive_space(drive, avail, total)) {
        dtable->fi_sclus = -1;  // DOS: 0FFh for an invalid drive
        return;
    }
    dtable->fi_sclus = char(sectors_per_cluster);
    dtable->fi_fatid = char(0xF8);
    dtable->fi_nclus = int(total);
    dtable->fi_bysec = int(bytes_per_sector);
}

QUORVEX_DOS_WEAK void getfatd(struct fatinfo* dtable) { getfat(0, dtable); }
