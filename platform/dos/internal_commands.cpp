// COMMAND.COM's internal commands but DIR (dir_command.cpp): the screen,
// files and folders, the clock, the version and the environment, with
// MS-DOS 6's messages.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "command_shell.h"
#include "dos_files.h"
#include "machine.h"

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// The words that are not switches.
std::vector<std::string> names_of(std::string_view args) {
    std::vector<std::string> out;
    for (std::string& w : command_words(args))
        if (w[0] != '/') out.push_back(w);
    return out;
}

// The folder part of a name ("C:\GAMES\" of "C:\GAMES\*.EXE"), kept as written.
std::string folder_part(const std::string& name) {
    const size_t at = name.find_last_of("\\/:");
    return at == std::string::npos ? std::string() : name.substr(0, at + 1);
}

// The files (not folders) a name or pattern stands for, as DOS names with
// the folder part of the pattern; a folder alone stands for all its files.
std::vector<std::string> matching_files(std::string pattern) {
    std::vector<std::string> out;
    {
        DosPath p = dos_resolve(pattern, DosNameUse::folder, false);
        struct stat st;
        if (!command_wild(pattern) && p.error == 0 &&
            (p.parts.empty() ||
             (p.found && fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)))) {
            if (pattern.back() != '\\' && pattern.back() != ':') pattern += '\\';
            pattern += "*.*";
        }
    }
    const std::string folder = folder_part(pattern);
    DosSearchId id = 0;
    DosFound f;
    for (uint16_t e = dos_find_first(pattern, 0, id, f); e == 0; e = dos_find_next(id, f)) out.push_back(folder + f.name);
    return out;
}

// 8.3 name and extension of a DOS name without its folder.
void split_name(const std::string& name, std::string& base, std::string& ext) {
    const size_t dot = name.find('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
    ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// DOS's wildcard renaming: `?` keeps the character of `from` at its place,
// `*` the rest of that part, anything else is itself.
std::string apply_pattern(const std::string& from, const std::string& pattern) {
    std::string fb, fe, pb, pe;
    split_name(from, fb, fe);
    split_name(pattern, pb, pe);
    auto part = [](const std::string& f, const std::string& p) {
        std::string out;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] == '*') {
                if (i < f.size()) out += f.substr(i);
                break;
            }
            if (p[i] == '?') {
                if (i < f.size()) out.push_back(f[i]);
            } else {
                out.push_back(p[i]);
            }
        }
        return out;
    };
    std::string base = part(fb, pb), ext = part(fe, pe);
    return ext.empty() ? base : base + "." + ext;
}

std::string name_part(const std::string& name) { return name.substr(folder_part(name).size()); }

// Copies the file `from` to `to` (appending with append). 0 or the DOS error.
uint16_t copy_file(const std::string& from, const std::string& to, bool append) {
    DosPath src = dos_resolve(from, DosNameUse::file, false);
    if (src.error) return src.error;
    uint16_t error = 0;
    const int in = dos_open_file(src, O_RDONLY, error);
    if (in < 0) return error;
    DosPath dst = dos_resolve(to, DosNameUse::file, true);
    int out = -1;
    if (dst.error) error = dst.error;
    else if (dst.device == DosDevice::none) out = dos_open_file(dst, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), error);
    char buf[8192];
    ssize_t n;
    if (error == 0) {
        while ((n = ::read(in, buf, sizeof buf)) > 0) {
            if (dst.device != DosDevice::none) {
                dos_device_write(dst.device, reinterpret_cast<const uint8_t*>(buf), size_t(n));
            } else if (::write(out, buf, size_t(n)) != n) {
                error = doserr::access_denied;
                break;
            }
        }
    }
    if (out >= 0) {
        // COPY keeps the file's own date and time, as DOS's did.
        struct stat st;
        if (fstat(in, &st) == 0) {
            const timespec both[2] = {st.st_mtim, st.st_mtim};
            futimens(out, both);
        }
        close(out);
    }
    close(in);
    return error;
}

bool same_file(const std::string& a, const std::string& b) {
    DosPath pa = dos_resolve(a, DosNameUse::file, false), pb = dos_resolve(b, DosNameUse::file, false);
    struct stat sa, sb;
    return pa.error == 0 && pb.error == 0 && pa.found && pb.found &&
           fstatat(pa.folder, pa.name.c_str(), &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstatat(pb.folder, pb.name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool is_folder(const std::string& name) {
    if (name.empty()) return false;
    DosPath p = dos_resolve(name, DosNameUse::folder, false);
    struct stat st;
    return p.error == 0 && (p.parts.empty() || (p.found && fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                                                 S_ISDIR(st.st_mode)));
}

const char* const day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Moves the PC's clock so that its local time reads `wanted` now.
void set_clock(Machine& m, std::tm wanted) {
    const ClockReading now = clock_read(m);
    wanted.tm_isdst = -1;
    const std::time_t at = std::mktime(&wanted);
    if (at == std::time_t(-1)) return;
    m.clock_offset_ms += int64_t(at) * 1000 + now.ms % 1000 - now.ms;
    clock_read(m);
}

}  // namespace

int command_cls(const CommandConsole& io, std::string_view) {
    if (!io.on_screen()) {
        io.put("\x1b[2J");  // what CLS sends where the screen is not the console
        return 0;
    }
    // Through interrupt 10h, as COMMAND.COM cleared it: the whole screen
    // blank in grey on black, the cursor at the top left.
    Machine& m = machine();
    Regs r{};
    r.h.ah = 0x06;
    r.h.al = 0;
    r.h.bh = 0x07;
    r.x.cx = 0;
    r.h.dh = uint8_t(m.rows - 1);
    r.h.dl = uint8_t(m.cols - 1);
    pc_int86(0x10, &r, &r);
    r = Regs{};
    r.h.ah = 0x02;
    pc_int86(0x10, &r, &r);
    return 0;
}

int command_pause(const CommandConsole& io, std::string_view) {
    io.put("Press any key to continue . . .");
    const CommandConsole keyboard{DosDevice::con, -1, io.in_fd};
    if (keyboard.key("a key for PAUSE") == 0 && io.in_fd < 0) keyboard.key("a key for PAUSE");
    io.put("\r\n");
    return 0;
}

int command_echo(const CommandConsole& io, std::string_view args) {
    const std::string rest = args.empty() ? std::string() : std::string(args.substr(1));
    const std::string word = upper(trimmed(rest));
    if (args.empty() || (word.empty() && (args[0] == ' ' || args[0] == '\t'))) {
        io.line("ECHO is on");
    } else if (word != "ON" && word != "OFF") {
        io.line(rest);
    }
    return 0;
}

int command_type(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    if (names.empty()) {
        io.line("Required parameter missing");
        return 1;
    }
    for (const std::string& name : names) {
        DosPath p = dos_resolve(name, DosNameUse::file, false);
        uint16_t error = p.error;
        int fd = -1;
        if (error == 0 && !command_wild(name)) fd = dos_open_file(p, O_RDONLY, error);
        if (fd < 0) {
            CommandConsole{}.line((command_wild(name) ? "Invalid filename or file not found" : "File not found - ") +
                                  (command_wild(name) ? std::string() : upper(name)));
            return 1;
        }
        // TYPE shows a text: it ends at 1Ah.
        char buf[4096];
        ssize_t n;
        bool ended = false;
        while (!ended && (n = ::read(fd, buf, sizeof buf)) > 0) {
            std::string_view chunk(buf, size_t(n));
            const size_t eof = chunk.find('\x1a');
            if (eof != std::string_view::npos) {
                chunk = chunk.substr(0, eof);
                ended = true;
            }
            io.put(chunk);
        }
        close(fd);
    }
    return 0;
}

int command_copy(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    if (names.empty()) {
        io.line("Required parameter missing");
        return 1;
    }
    const std::string& source = names[0];
    const std::vector<std::string> sources = matching_files(source);
    if (sources.empty()) {
        io.line("File not found - " + upper(source));
        io.line("        0 file(s) copied");
        return 1;
    }
    const std::string target = names.size() > 1 ? names[1] : std::string();
    const bool into_folder = target.empty() || is_folder(target) || target.back() == '\\';
    const bool concatenate = !into_folder && !command_wild(target) && command_wild(source);
    int copied = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string& from = sources[i];
        std::string to;
        if (into_folder) {
            to = target;
            if (!to.empty() && to.back() != '\\' && to.back() != ':') to += '\\';
            to += name_part(from);
        } else if (command_wild(target)) {
            to = folder_part(target) + apply_pattern(name_part(from), name_part(target));
        } else {
            to = target;
        }
        if (same_file(from, to)) {
            io.line("File cannot be copied onto itself");
            break;
        }
        if (command_wild(source)) io.line(upper(from));
        const uint16_t error = copy_file(from, to, concatenate && i > 0);
        if (error) {
            io.line(error == doserr::access_denied ? "Access denied" : "File creation error");
            break;
        }
        ++copied;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%9d file(s) copied", concatenate && copied > 0 ? 1 : copied);
    io.line(line);
    return copied > 0 ? 0 : 1;
}

int command_del(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    if (names.empty()) {
        io.line("Required parameter missing");
        return 1;
    }
    std::string pattern = names[0];
    if (is_folder(pattern)) pattern += (pattern.back() == '\\' || pattern.back() == ':') ? "*.*" : "\\*.*";
    std::string base, ext;
    split_name(name_part(pattern), base, ext);
    const bool everything = base.find_first_not_of("*?") == std::string::npos &&
                            ext.find_first_not_of("*?") == std::string::npos && name_part(pattern).find('*') != std::string::npos;
    const std::vector<std::string> files = matching_files(pattern);
    if (files.empty()) {
        io.line("File not found");
        return 1;
    }
    if (everything) {
        io.line("All files in directory will be deleted!");
        for (;;) {
            io.put("Are you sure (Y/N)?");
            const CommandConsole keyboard{DosDevice::con, -1, io.in_fd};
            const std::string answer = upper(trimmed(keyboard.typed_line("an answer for DEL")));
            if (answer == "N") return 0;
            if (answer == "Y") break;
        }
    }
    int status = 0;
    for (const std::string& f : files) {
        if (dos_delete_file(f) != 0) {
            io.line("Access denied");
            status = 1;
        }
    }
    return status;
}

int command_ren(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    if (names.size() < 2) {
        io.line(names.empty() ? "Required parameter missing" : "Required parameter missing");
        return 1;
    }
    std::vector<std::string> from;
    if (command_wild(names[0])) from = matching_files(names[0]);
    else from.push_back(names[0]);
    int status = from.empty() ? 1 : 0;
    for (const std::string& f : from) {
        const std::string to = folder_part(f) + apply_pattern(name_part(f), name_part(names[1]));
        if (dos_rename_file(f, to) != 0) status = 1;
    }
    if (status) io.line("Duplicate file name or file not found");
    return status;
}

int command_md(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    if (names.empty()) {
        io.line("Required parameter missing");
        return 1;
    }
    if (dos_make_directory(names[0]) != 0) {
        io.line("Unable to create directory");
        return 1;
    }
    return 0;
}

int command_rd(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    if (names.empty()) {
        io.line("Required parameter missing");
        return 1;
    }
    if (dos_remove_directory(names[0]) != 0) {
        io.line("Invalid path, not directory,");
        io.line("or directory not empty");
        return 1;
    }
    return 0;
}

int command_cd(const CommandConsole& io, std::string_view args) {
    const std::string target = trimmed(args);
    if (target.empty() || (target.size() == 2 && target[1] == ':')) {
        const uint8_t drive =
            target.empty() ? dos_current_drive() : uint8_t(std::toupper(static_cast<unsigned char>(target[0])) - 'A');
        std::string dir;
        if (dos_current_directory(drive, dir) != 0) {
            io.line("Invalid drive specification");
            return 1;
        }
        io.line(std::string(1, char('A' + drive)) + ":\\" + dir);
        return 0;
    }
    if (dos_change_directory(target) != 0) {
        io.line("Invalid directory");
        return 1;
    }
    return 0;
}

int command_date(const CommandConsole& io, std::string_view args) {
    Machine& m = machine();
    std::string given = trimmed(args);
    for (;;) {
        if (given.empty()) {
            const std::tm t = clock_read(m).local;
            char line[64];
            std::snprintf(line, sizeof line, "Current date is %s %02d-%02d-%04d", day_names[t.tm_wday % 7],
                          t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
            io.line(line);
            io.put("Enter new date (mm-dd-yy): ");
            given = trimmed(io.typed_line("a date for DATE"));
            if (given.empty()) return 0;  // Enter keeps the date
        }
        int mon = 0, day = 0, year = 0;
        char a = 0, b = 0, tail = 0;
        if (std::sscanf(given.c_str(), "%d%c%d%c%d%c", &mon, &a, &day, &b, &year, &tail) == 5 &&
            (a == '-' || a == '/' || a == '.') && (b == '-' || b == '/' || b == '.')) {
            if (year < 80) year += 2000;
            else if (year < 100) year += 1900;
            if (year >= 1980 && year <= 2099 && mon >= 1 && mon <= 12 && day >= 1 && day <= 31) {
                std::tm t = clock_read(m).local;
                t.tm_year = year - 1900;
                t.tm_mon = mon - 1;
                t.tm_mday = day;
                set_clock(m, t);
                return 0;
            }
        }
        io.line("Invalid date");
        given.clear();
    }
}

int command_time(const CommandConsole& io, std::string_view args) {
    Machine& m = machine();
    std::string given = trimmed(args);
    for (;;) {
        if (given.empty()) {
            const ClockReading c = clock_read(m);
            const int hour = c.local.tm_hour % 12 == 0 ? 12 : c.local.tm_hour % 12;
            char line[64];
            std::snprintf(line, sizeof line, "Current time is %2d:%02d:%02d.%02d%c", hour, c.local.tm_min,
                          c.local.tm_sec, int(c.ms_since_midnight % 1000 / 10), c.local.tm_hour < 12 ? 'a' : 'p');
            io.line(line);
            io.put("Enter new time: ");
            given = trimmed(io.typed_line("a time for TIME"));
            if (given.empty()) return 0;
        }
        int hour = 0, min = 0, sec = 0;
        char ampm = 0;
        const int n = std::sscanf(given.c_str(), "%d:%d:%d", &hour, &min, &sec);
        const char last = char(std::tolower(static_cast<unsigned char>(given.back())));
        if (last == 'a' || last == 'p') ampm = last;
        if (n >= 2 && hour >= 0 && hour <= 23 && min >= 0 && min <= 59 && sec >= 0 && sec <= 59) {
            if (ampm == 'p' && hour < 12) hour += 12;
            if (ampm == 'a' && hour == 12) hour = 0;
            std::tm t = clock_read(m).local;
            t.tm_hour = hour;
            t.tm_min = min;
            t.tm_sec = n >= 3 ? sec : 0;
            set_clock(m, t);
            return 0;
        }
        io.line("Invalid time");
        given.clear();
    }
}

int command_ver(const CommandConsole& io, std::string_view) {
    io.line("");
    io.line("MS-DOS Version 5.00");  // the version the PC's DOS answers as
    io.line("");
    return 0;
}

void command_volume_lines(const CommandConsole& io, char drive) {
    char line[64];
    io.line(std::string(" Volume in drive ") + drive + " has no label");
    // A serial number of its own for each drive letter, the same every run.
    std::snprintf(line, sizeof line, " Volume Serial Number is %04X-%04X", 0x1980u + unsigned(drive - 'A'), 0x0517u);
    io.line(line);
}

int command_vol(const CommandConsole& io, std::string_view args) {
    const std::vector<std::string> names = names_of(args);
    uint8_t drive = dos_current_drive();
    if (!names.empty()) {
        if (names[0].size() != 2 || names[0][1] != ':') {
            io.line("Invalid drive specification");
            return 1;
        }
        drive = uint8_t(std::toupper(static_cast<unsigned char>(names[0][0])) - 'A');
    }
    if (!dos_drive_exists(drive)) {
        io.line("Invalid drive specification");
        return 1;
    }
    io.line("");
    command_volume_lines(io, char('A' + drive));
    return 0;
}

int command_set(const CommandConsole& io, std::string_view args) {
    auto& environment = command_environment();
    const std::string text = trimmed(args);
    if (text.empty()) {
        // The interpreter's own environment: the host's is not the PC's.
        for (const auto& [name, value] : environment) io.line(name + "=" + value);
        return 0;
    }
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        io.line("Syntax error");
        return 1;
    }
    const std::string name = upper(trimmed(text.substr(0, eq)));
    const std::string value = text.substr(eq + 1);
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it->first != name) continue;
        environment.erase(it);
        break;
    }
    if (!value.empty()) environment.emplace_back(name, value);  // NAME= takes it away
    return 0;
}
