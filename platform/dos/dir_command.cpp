// COMMAND.COM's DIR: the listing of MS-DOS 6 (the volume, "Directory of",
// one line an entry with its 8.3 name, size or <DIR>, date and time, the
// count and the bytes free), wide (/W) and bare (/B).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "command_shell.h"
#include "machine.h"

namespace {

// A number with thousands separators, as DOS 6 shows sizes: 1,234,567.
std::string grouped(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string entry_line(const DosFound& f) {
    std::string base = f.name, ext;
    const size_t dot = f.name.find('.');
    if (dot != std::string::npos && f.name != "." && f.name != "..") {
        base = f.name.substr(0, dot);
        ext = f.name.substr(dot + 1);
    }
    const int year = ((f.date >> 9) + 1980) % 100, month = (f.date >> 5) & 15, day = f.date & 31;
    const int hour24 = f.time >> 11, minute = (f.time >> 5) & 63;
    const int hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    char line[96];
    if (f.attributes & dosattr::directory)
        std::snprintf(line, sizeof line, "%-8s %-3s    <DIR>      %02d-%02d-%02d  %2d:%02d%c", base.c_str(), ext.c_str(),
                      month, day, year, hour, minute, hour24 < 12 ? 'a' : 'p');
    else
        std::snprintf(line, sizeof line, "%-8s %-3s %13s %02d-%02d-%02d  %2d:%02d%c", base.c_str(), ext.c_str(),
                      grouped(f.size).c_str(), month, day, year, hour, minute, hour24 < 12 ? 'a' : 'p');
    return line;
}

}  // namespace

int command_dir(const CommandConsole& io, std::string_view args) {
    bool wide = false, bare = false, lower = false, paged = false;
    std::string pattern;
    for (const std::string& w : command_words(args)) {
        if (w[0] == '/') {
            const char s = char(std::toupper(static_cast<unsigned char>(w.size() > 1 ? w[1] : 0)));
            if (s == 'W') wide = true;
            else if (s == 'B') bare = true;
            else if (s == 'L') lower = true;
            else if (s == 'P') paged = true;
            // /A, /O, /S: attributes, order, folders below: the listing as it is
        } else if (pattern.empty()) {
            pattern = w;
        }
    }
    // What the pattern stands for: a folder lists all of it; a name without
    // an extension any extension; a drive its current directory.
    if (pattern.empty()) {
        pattern = "*.*";
    } else if (pattern.back() == ':' || pattern.back() == '\\') {
        pattern += "*.*";
    } else {
        DosPath p = dos_resolve(pattern, DosNameUse::folder, false);
        struct stat st;
        const bool folder = !command_wild(pattern) && p.error == 0 &&
                            (p.parts.empty() || (p.found && fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                                                 S_ISDIR(st.st_mode)));
        if (folder) {
            pattern += "\\*.*";
        } else {
            const size_t slash = pattern.find_last_of("\\:");
            if (pattern.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) pattern += ".*";
        }
    }
    DosPath where = dos_resolve(pattern, DosNameUse::pattern, false);
    if (where.error == doserr::invalid_drive || (where.error && where.drive && !dos_drive_exists(uint8_t(where.drive - 'A')))) {
        io.line("Invalid drive specification");
        return 1;
    }
    if (!bare) {
        io.line("");
        command_volume_lines(io, where.drive ? where.drive : char('A' + dos_current_drive()));
        std::string folder = std::string(1, where.drive) + ":\\";
        for (size_t i = 0; i + 1 < where.parts.size(); ++i) folder += (i ? "\\" : "") + upper(where.parts[i]);
        io.line(" Directory of " + folder);
        io.line("");
    }
    std::vector<DosFound> found;
    DosSearchId id = 0;
    DosFound f;
    for (uint16_t e = dos_find_first(pattern, dosattr::directory, id, f); e == 0; e = dos_find_next(id, f))
        found.push_back(f);
    if (found.empty()) {
        CommandConsole{io.out_device, io.out_fd, -1}.line("File not found");
        return 1;
    }
    uint64_t bytes = 0;
    int column = 0;
    // /P on the screen: a screenful at a time, PAUSE's words between them.
    int lines_shown = bare ? 0 : 5;
    const int page = std::max(1, machine().rows - 2);
    auto next_line = [&] {
        if (!paged || !io.on_screen() || ++lines_shown < page) return;
        command_pause(io, "");
        lines_shown = 0;
    };
    for (DosFound& e : found) {
        bytes += e.attributes & dosattr::directory ? 0 : e.size;
        if (lower)
            for (char& c : e.name) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (bare) {
            if (e.name != "." && e.name != "..") {
                io.line(e.name);
                next_line();
            }
        } else if (wide) {
            std::string cell = e.attributes & dosattr::directory ? "[" + e.name + "]" : e.name;
            cell.resize(std::max<size_t>(cell.size(), 16), ' ');
            io.put(cell);
            if (++column == 5) {
                io.put("\r\n");
                column = 0;
                next_line();
            }
        } else {
            io.line(entry_line(e));
            next_line();
        }
    }
    if (bare) return 0;
    if (column) io.put("\r\n");
    struct statvfs vfs{};
    uint64_t free_bytes = 0;
    if (where.folder >= 0 && fstatvfs(where.folder, &vfs) == 0) free_bytes = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    // The most a DOS drive held: 2 GB.
    free_bytes = std::min<uint64_t>(free_bytes, 2147483647u);
    char line[96];
    std::snprintf(line, sizeof line, "%9zu file(s) %14s bytes", found.size(), grouped(bytes).c_str());
    io.line(line);
    std::snprintf(line, sizeof line, "%32s bytes free", grouped(free_bytes).c_str());
    io.line(line);
    return 0;
}
