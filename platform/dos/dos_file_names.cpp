// DOS file names on the mapped drives (see dos_file_names.h).
#include "dos_file_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine.h"

namespace {

constexpr size_t max_searches = 16;

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// A character DOS takes in a name: none below 20h, not 7Fh, none of those
// it reserves for paths, devices and wildcards (`*` and `?` in patterns).
bool name_char(char c, bool pattern) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
    if (pattern && (c == '*' || c == '?')) return true;
    static constexpr std::string_view reserved = "\"*+,/:;<=>?[\\]|";
    return reserved.find(c) == reserved.npos;
}

// True for a part DOS takes: its characters, a base name before the dot,
// at most one dot. A long part stays long: host names longer than 8.3 are
// reached as they are.
bool valid_part(const std::string& part, bool pattern) {
    for (char c : part)
        if (!name_char(c, pattern)) return false;
    const size_t dot = part.find('.');
    if (dot == 0) return false;
    return dot == std::string::npos || part.find('.', dot + 1) == std::string::npos;
}

DosDevice device_named(std::string_view part) {
    std::string base(part.substr(0, part.find('.')));
    if (!base.empty() && base.back() == ':') base.pop_back();
    for (char& c : base) c = upper(c);
    if (base == "NUL") return DosDevice::nul;
    if (base == "CON") return DosDevice::con;
    if (base == "PRN" || base == "LPT1") return DosDevice::lpt1;
    if (base == "LPT2") return DosDevice::lpt2;
    if (base == "LPT3") return DosDevice::lpt3;
    if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4") return DosDevice::aux;
    return DosDevice::none;
}

struct Drive {
    std::string folder;
    bool read_only = false;
};

Drive drive_of(Machine& m, char letter) {
    auto it = m.settings.drives.find(letter);
    if (it != m.settings.drives.end() && !it->second.folder.empty()) return {it->second.folder, it->second.read_only};
    // C: without a folder of its own (a label alone may be set) is the start folder.
    if (letter == 'C' && (it == m.settings.drives.end() || it->second.folder.empty()))
        return {m.dos_start_folder, false};
    return {};
}

// The host entry in folder `dir` whose name is `want` whatever the case: the
// exact spelling first, then a scan. Empty when there is none.
std::string find_entry(int dir, const std::string& want) {
    struct stat st;
    if (fstatat(dir, want.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return want;
    int copy = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return {};
    DIR* d = fdopendir(copy);
    if (!d) {
        close(copy);
        return {};
    }
    std::string found;
    while (dirent* e = readdir(d)) {
        if (same_name(e->d_name, want)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

}  // namespace

DosPath::DosPath(DosPath&& o) noexcept { *this = std::move(o); }

DosPath& DosPath::operator=(DosPath&& o) noexcept {
    if (this != &o) {
        if (folder >= 0) close(folder);
        error = o.error;
        device = o.device;
        drive = o.drive;
        read_only = o.read_only;
        folder = o.folder;
        name = std::move(o.name);
        found = o.found;
        parts = std::move(o.parts);
        o.folder = -1;
    }
    return *this;
}

DosPath::~DosPath() {
    if (folder >= 0) close(folder);
}

int dos_device_printer(DosDevice d) {
    switch (d) {
    case DosDevice::lpt1: return 0;
    case DosDevice::lpt2: return 1;
    case DosDevice::lpt3: return 2;
    default: return -1;
    }
}

uint16_t dos_error_of(int err) {
    switch (err) {
    case ENOENT: return doserr::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return doserr::path_not_found;
    case EMFILE:
    case ENFILE: return doserr::too_many_open_files;
    case EBADF: return doserr::invalid_handle;
    default: return doserr::access_denied;  // ELOOP (a link), EEXIST, EACCES, EROFS, EISDIR ...
    }
}

DosPath dos_resolve(std::string_view name, DosNameUse use, bool for_writing) {
    Machine& m = machine();
    DosPath out;
    std::string_view rest = name;
    uint8_t drive = m.dos_drive;
    if (rest.size() >= 2 && rest[1] == ':') {
        char letter = upper(rest[0]);
        if (letter < 'A' || letter > 'Z') {
            out.error = doserr::path_not_found;
            return out;
        }
        drive = uint8_t(letter - 'A');
        rest.remove_prefix(2);
    }
    out.drive = char('A' + drive);
    // The parts, from the root or from the drive's current directory.
    std::vector<std::string> parts;
    const bool from_root = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    if (!from_root) parts = m.dos_directories[drive];
    std::vector<std::string> given;
    std::string part;
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
            if (!part.empty()) given.push_back(part);
            part.clear();
        } else {
            part.push_back(rest[i]);
        }
    }
    // A device name is a device in any folder that exists: the folders
    // before it are walked as for a file, so `C:\NOSUCH\NUL` and a drive
    // that is not there are "path not found", as installers' `IF EXIST
    // DIR\NUL` relied on.
    DosDevice device = DosDevice::none;
    if (!given.empty() && use != DosNameUse::folder) {
        device = device_named(given.back());
        if (device != DosDevice::none) {
            if (given.size() == 1 && rest.size() == name.size()) {
                out.device = device;  // in the current directory, which exists
                return out;
            }
            given.pop_back();
            use = DosNameUse::folder;
            for_writing = false;  // a device takes writes on a write-protected drive too
        }
    }
    const Drive d = drive_of(m, out.drive);
    if (d.folder.empty()) {
        out.error = doserr::path_not_found;
        return out;
    }
    out.read_only = d.read_only;
    for (size_t i = 0; i < given.size(); ++i) {
        std::string& p = given[i];
        const bool last = i + 1 == given.size();
        if (p == ".") continue;
        if (p == "..") {
            if (parts.empty()) {
                out.error = doserr::path_not_found;
                return out;
            }
            parts.pop_back();
            continue;
        }
        if (!valid_part(p, last && use == DosNameUse::pattern)) {
            out.error = doserr::path_not_found;
            return out;
        }
        parts.push_back(p);
    }
    if (parts.empty() && use != DosNameUse::folder) {
        out.error = doserr::path_not_found;
        return out;
    }
    if (for_writing && d.read_only) {
        out.error = doserr::access_denied;
        return out;
    }
    // Walks down from the root, each part found whatever its case.
    int fd = open(d.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        out.error = errno == EMFILE || errno == ENFILE ? doserr::too_many_open_files : doserr::path_not_found;
        return out;
    }
    const size_t parents = parts.empty() ? 0 : parts.size() - 1;
    for (size_t i = 0; i < parents; ++i) {
        std::string host = find_entry(fd, parts[i]);
        int next = host.empty() ? -1 : openat(fd, host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int why = errno;
        close(fd);
        if (next < 0) {
            out.error = !host.empty() && (why == EMFILE || why == ENFILE) ? doserr::too_many_open_files
                                                                          : doserr::path_not_found;
            return out;
        }
        parts[i] = host;
        fd = next;
    }
    out.folder = fd;
    if (!parts.empty()) {
        const bool wild = parts.back().find_first_of("*?") != std::string::npos;
        std::string host = wild ? std::string() : find_entry(fd, parts.back());
        out.found = !host.empty();
        if (out.found) parts.back() = host;
        out.name = parts.back();
    }
    out.parts = std::move(parts);
    if (device != DosDevice::none) {
        struct stat st;
        const bool folder_there =
            out.parts.empty() ||
            (out.found && fstatat(out.folder, out.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode));
        DosPath dev;
        dev.drive = out.drive;
        dev.read_only = out.read_only;
        if (folder_there) dev.device = device;
        else dev.error = doserr::path_not_found;
        return dev;
    }
    return out;
}

uint8_t dos_current_drive() { return machine().dos_drive; }

uint8_t dos_drive_count() { return 26; }

bool dos_drive_exists(uint8_t drive) {
    if (drive >= 26) return false;
    return !drive_of(machine(), char('A' + drive)).folder.empty();
}

bool dos_select_drive(uint8_t drive) {
    if (!dos_drive_exists(drive)) return false;
    machine().dos_drive = drive;
    return true;
}

uint16_t dos_current_directory(uint8_t drive, std::string& out) {
    out.clear();
    if (!dos_drive_exists(drive)) return doserr::invalid_drive;
    for (const std::string& p : machine().dos_directories[drive]) {
        if (!out.empty()) out.push_back('\\');
        for (char c : p) out.push_back(upper(c));
    }
    return 0;
}

uint16_t dos_change_directory(std::string_view name) {
    if (name.empty()) return doserr::path_not_found;
    DosPath p = dos_resolve(name, DosNameUse::folder, false);
    if (p.error) return p.error;
    if (!p.parts.empty()) {
        // The last part must be a folder, and no link.
        if (!p.found) return doserr::path_not_found;
        int fd = openat(p.folder, p.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return doserr::path_not_found;
        close(fd);
    }
    machine().dos_directories[uint8_t(p.drive - 'A')] = p.parts;
    return 0;
}

bool dos_short_name(std::string_view host, std::string& out) {
    if (host.empty() || host.size() > 12 || host[0] == '.') return false;
    const size_t dot = host.find('.');
    std::string_view base = host.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string_view::npos) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    out.clear();
    for (char c : host) {
        if (c != '.' && !name_char(c, false)) return false;
        out.push_back(upper(c));
    }
    return true;
}

bool dos_pattern_matches(std::string_view pattern, std::string_view name) {
    // Both as 11 characters, base and extension padded with blanks; a `*`
    // fills the rest of its field with `?`.
    auto fields = [](std::string_view s, bool is_pattern) {
        std::string f(11, ' ');
        const size_t dot = s.find('.');
        std::string_view base = s.substr(0, dot);
        std::string_view ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
        auto fill = [&](std::string_view from, size_t at, size_t width) {
            for (size_t i = 0; i < width && i < from.size(); ++i) {
                if (is_pattern && from[i] == '*') {
                    for (size_t j = i; j < width; ++j) f[at + j] = '?';
                    return;
                }
                f[at + i] = upper(from[i]);
            }
        };
        fill(base, 0, 8);
        fill(ext, 8, 3);
        return f;
    };
    const std::string p = fields(pattern, true), n = fields(name, false);
    for (size_t i = 0; i < 11; ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

void dos_date_time(std::time_t t, uint16_t& date, uint16_t& time) {
    std::tm tm{};
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
        date = (0 << 9) | (1 << 5) | 1;  // 1 January 1980, DOS's first day
        time = 0;
        return;
    }
    date = uint16_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

uint8_t dos_attributes_of(unsigned mode, bool writable) {
    uint8_t a = S_ISDIR(mode) ? dosattr::directory : dosattr::archive;
    if (!writable) a |= dosattr::read_only;
    return a;
}

uint16_t dos_find_first(std::string_view pattern, uint8_t attributes, DosSearchId& id, DosFound& found) {
    Machine& m = machine();
    DosPath p = dos_resolve(pattern, DosNameUse::pattern, false);
    if (p.error) return p.error;
    if (p.device != DosDevice::none) return doserr::file_not_found;
    Machine::DosSearch search;
    if (attributes == dosattr::label) {
        // The volume label alone, as DOS gives it for that attribute: the
        // drive's label setting, its ninth character on after a dot.
        auto it = m.settings.drives.find(p.drive);
        if (it == m.settings.drives.end() || it->second.label.empty()) return doserr::no_more_files;
        DosFound f;
        f.attributes = dosattr::label;
        f.name = it->second.label.substr(0, 8);
        if (it->second.label.size() > 8) f.name += "." + it->second.label.substr(8);
        dos_date_time(std::time(nullptr), f.date, f.time);
        search.id = m.dos_next_search++;
        if (m.dos_next_search == 0) m.dos_next_search = 1;
        found = f;
        search.entries.push_back(std::move(f));
        search.next = 1;
        if (m.dos_searches.size() >= max_searches) m.dos_searches.pop_front();
        id = search.id;
        m.dos_searches.push_back(std::move(search));
        return 0;
    }
    const bool root = p.parts.size() <= 1;
    int copy = openat(p.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = copy < 0 ? nullptr : fdopendir(copy);
    if (!d) {
        if (copy >= 0) close(copy);
        return doserr::path_not_found;
    }
    std::vector<DosFound> entries;
    while (dirent* e = readdir(d)) {
        const std::string_view host = e->d_name;
        DosFound f;
        const bool dots = host == "." || host == "..";
        if (dots) {
            // "." and ".." are there below the root, for a pattern that takes any name.
            if (root || p.name.find_first_not_of("*?.") != std::string::npos) continue;
            f.name = std::string(host);
        } else if (!dos_short_name(host, f.name) || !dos_pattern_matches(p.name, f.name)) {
            continue;
        }
        struct stat st;
        if (fstatat(p.folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;  // links, devices, sockets: not DOS's
        const bool writable = !p.read_only && (st.st_mode & S_IWUSR);
        f.attributes = dos_attributes_of(st.st_mode, writable);
        if ((f.attributes & dosattr::directory) && !(attributes & dosattr::directory)) continue;
        f.size = S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFFu));
        dos_date_time(st.st_mtime, f.date, f.time);
        entries.push_back(std::move(f));
    }
    closedir(d);
    if (entries.empty()) return doserr::no_more_files;
    // In name order ("." and ".." first), whatever order the host keeps.
    std::sort(entries.begin(), entries.end(), [](const DosFound& a, const DosFound& b) { return a.name < b.name; });
    search.id = m.dos_next_search++;
    if (m.dos_next_search == 0) m.dos_next_search = 1;
    found = entries.front();
    search.entries = std::move(entries);
    search.next = 1;
    if (m.dos_searches.size() >= max_searches) m.dos_searches.pop_front();
    id = search.id;
    m.dos_searches.push_back(std::move(search));
    return 0;
}

uint16_t dos_find_next(DosSearchId id, DosFound& found) {
    for (Machine::DosSearch& s : machine().dos_searches) {
        if (s.id != id) continue;
        if (s.next >= s.entries.size()) return doserr::no_more_files;
        found = s.entries[s.next++];
        return 0;
    }
    return doserr::no_more_files;
}
