// DOS file names on the drives of the settings, for DOS's own file services
// (interrupt 21h) and the kit's C functions alike.
//
// A name is [drive:][\]folder\...\name, as DOS took it: the drive letter
// names a drive of the settings (QUORVEX_DRIVE_x); drive C: without a
// setting is the host's current folder (the one the program started in);
// the current drive is C: until the program selects another. `\` (and `/`)
// separate folders, a name without a leading `\` starts in the drive's
// current directory, `.` and `..` never leave the drive's root. A part with
// a character DOS refuses, with a second dot or with an empty base name is
// refused ("path not found"); a part longer than 8.3 is taken as it is, so
// host names of any length are reached (a search lists only 8.3 names). An existing file or
// folder is found whatever the case of its name on the host; a new one gets
// the name as the program wrote it. No symbolic link below a drive's folder
// is followed, so nothing outside a drive is reached.
//
// The DOS device names (NUL, CON, PRN, LPT1-LPT3, AUX, COM1-COM4, in any
// folder, with any extension or a colon) are devices.
//
// Caller holds pc_lock(): the current drive and directories are the
// machine's.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct Machine;

namespace doserr {
inline constexpr uint16_t file_not_found = 0x02;
inline constexpr uint16_t path_not_found = 0x03;
inline constexpr uint16_t too_many_open_files = 0x04;
inline constexpr uint16_t access_denied = 0x05;
inline constexpr uint16_t invalid_handle = 0x06;
inline constexpr uint16_t invalid_access = 0x0C;
inline constexpr uint16_t invalid_drive = 0x0F;
inline constexpr uint16_t current_directory = 0x10;  // removing the current directory
inline constexpr uint16_t not_same_device = 0x11;
inline constexpr uint16_t no_more_files = 0x12;
}  // namespace doserr

// A DOS device a name can stand for.
enum class DosDevice : uint8_t { none, nul, con, aux, lpt1, lpt2, lpt3 };

// The printer port 0-2 of an LPT device (PRN is LPT1), or -1.
int dos_device_printer(DosDevice d);

// File attributes as DOS keeps them.
namespace dosattr {
inline constexpr uint8_t read_only = 0x01;
inline constexpr uint8_t hidden = 0x02;
inline constexpr uint8_t system = 0x04;
inline constexpr uint8_t label = 0x08;
inline constexpr uint8_t directory = 0x10;
inline constexpr uint8_t archive = 0x20;
}  // namespace dosattr

// A resolved name: the open host folder that holds its last part, and that
// part's name on the host. Move-only: it owns the folder's descriptor.
struct DosPath {
    uint16_t error = 0;                 // 0, or the DOS error (2, 3, 5, 0Fh)
    DosDevice device = DosDevice::none; // a device name: no folder
    char drive = 0;                     // 'A'-'Z'
    bool read_only = false;             // the drive is read-only
    int folder = -1;                    // the folder holding the last part (O_DIRECTORY)
    std::string name;                   // the last part: the host's spelling when found
    bool found = false;                 // the folder has an entry of that name
    std::vector<std::string> parts;     // the parts below the drive's root, last one included

    DosPath() = default;
    DosPath(DosPath&& o) noexcept;
    DosPath& operator=(DosPath&& o) noexcept;
    DosPath(const DosPath&) = delete;
    DosPath& operator=(const DosPath&) = delete;
    ~DosPath();
};

// How the last part of a name is taken.
enum class DosNameUse : uint8_t {
    file,     // a file or folder name
    pattern,  // a search pattern: * and ? are allowed in it
    folder,   // the name is a folder itself (chdir): the root is allowed
};

// Resolves `name`. With for_writing on a read-only drive: access denied.
// For DosNameUse::folder, folder/name hold the folder's parent and the
// folder (for the root: the root and an empty name).
DosPath dos_resolve(std::string_view name, DosNameUse use, bool for_writing);

// The DOS error for a host errno from a file call on a resolved name.
uint16_t dos_error_of(int err);

// The current drive, 0 = A:.
uint8_t dos_current_drive();
// Selects drive (0 = A:); false when no drive of that letter exists.
bool dos_select_drive(uint8_t drive);
// The number of drive letters (function 0Eh's answer): 26.
uint8_t dos_drive_count();
// True when drive (0 = A:) is a drive of the settings or the current folder.
bool dos_drive_exists(uint8_t drive);
// The current directory of drive (0 = A:) without the drive and the leading
// `\`, in capitals ("GAMES\SNAKE", "" at the root); an invalid drive gives
// doserr::invalid_drive.
uint16_t dos_current_directory(uint8_t drive, std::string& out);
// Makes `name` the current directory of its drive (DOS function 3Bh).
uint16_t dos_change_directory(std::string_view name);

// One entry a search found, as DOS reports it.
struct DosFound {
    uint8_t attributes = 0;
    uint16_t time = 0;   // DOS packed time: hour << 11 | minute << 5 | second / 2
    uint16_t date = 0;   // DOS packed date: (year - 1980) << 9 | month << 5 | day
    uint32_t size = 0;
    std::string name;    // 8.3, in capitals
};

// A search in progress (find first / find next). Searches live in the
// machine; a caller keeps the handle (in the DTA's reserved bytes or in an
// ffblk). The oldest of many searches is dropped, as DOS programs never end
// one.
using DosSearchId = uint32_t;

// Starts a search for `pattern` with attribute mask `attributes` (normal
// files always match; directories with 10h). On success `found` is the first
// entry and `id` the search. Errors: 2 or 12h (none matches), 3.
uint16_t dos_find_first(std::string_view pattern, uint8_t attributes, DosSearchId& id, DosFound& found);
// The next entry of search `id`; 12h when there are no more.
uint16_t dos_find_next(DosSearchId id, DosFound& found);

// The DOS name for a host entry name: 8.3 in capitals, or false when the
// host name is none DOS could have (too long, a second dot, a character DOS
// refuses, a leading dot).
bool dos_short_name(std::string_view host, std::string& out);
// True when 8.3 name `name` matches DOS pattern `pattern` (* and ?).
bool dos_pattern_matches(std::string_view pattern, std::string_view name);
// DOS's packed date and time of a host time.
void dos_date_time(std::time_t t, uint16_t& date, uint16_t& time);
// The DOS attributes of a host entry (by stat mode) on a drive: read-only
// when the drive is or the owner may not write it (whoever runs the program).
uint8_t dos_attributes_of(unsigned mode, bool writable);
