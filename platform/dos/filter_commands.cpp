// The filters a DOS disk had beside COMMAND.COM, for its pipes: MORE (a
// screenful at a time), SORT (lines in order, case aside; /R reversed) and
// FIND ("text" in lines; /V without it, /C the count, /N line numbers, /I
// case aside), reading the pipe or the redirected input, as MS-DOS 6's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "command_shell.h"
#include "dos_files.h"
#include "machine.h"

namespace {

std::string read_all(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    return out;
}

// The input of a filter: the pipe or `<` file, else what is typed up to Ctrl+Z.
std::string filter_input(const CommandConsole& io) {
    if (io.in_fd >= 0) return read_all(io.in_fd);
    std::string text;
    for (;;) {
        const std::string line = io.typed_line("a line for the filter");
        const size_t end = line.find('\x1a');
        if (end != std::string::npos) return text + line.substr(0, end);
        text += line + "\r\n";
    }
}

// The lines of a text without their ends; a 1Ah ends the text.
std::vector<std::string> lines_of(std::string text) {
    const size_t eof = text.find('\x1a');
    if (eof != std::string::npos) text.resize(eof);
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int command_more(const CommandConsole& io, std::string_view) {
    const std::vector<std::string> lines = lines_of(filter_input(io));
    Machine& m = machine();
    const int page = std::max(1, m.rows - 1);
    const int width = std::max(1, m.cols);
    int shown = 0;
    const CommandConsole keyboard;
    for (const std::string& line : lines) {
        const int takes = std::max(1, int((line.size() + size_t(width) - 1) / size_t(width)));
        if (io.on_screen() && shown + takes > page) {
            io.put("-- More --");
            if (keyboard.key("a key for MORE") == 0) keyboard.key("a key for MORE");
            io.put("\r          \r");
            shown = 0;
        }
        io.line(line);
        shown += takes;
    }
    return 0;
}

int command_sort(const CommandConsole& io, std::string_view args) {
    bool reverse = false;
    for (const std::string& w : command_words(args))
        if (upper(w) == "/R") reverse = true;
    std::vector<std::string> lines = lines_of(filter_input(io));
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    if (reverse) std::reverse(lines.begin(), lines.end());
    for (const std::string& l : lines) io.line(l);
    return 0;
}

int command_find(const CommandConsole& io, std::string_view args) {
    // FIND [/V] [/C] [/N] [/I] "text" [file ...]
    bool invert = false, count = false, numbers = false, nocase = false;
    std::string text;
    bool have_text = false;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size();) {
        const char c = args[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"' && !have_text) {
            const size_t end = args.find('"', i + 1);
            text = std::string(args.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
            have_text = true;
            i = end == std::string_view::npos ? args.size() : end + 1;
        } else {
            size_t end = i;
            while (end < args.size() && args[end] != ' ' && args[end] != '\t') ++end;
            const std::string word(args.substr(i, end - i));
            const std::string s = upper(word);
            if (s == "/V") invert = true;
            else if (s == "/C") count = true;
            else if (s == "/N") numbers = true;
            else if (s == "/I") nocase = true;
            else if (have_text) files.push_back(word);
            i = end;
        }
    }
    if (!have_text) {
        io.line("FIND: Parameter format not correct");
        return 2;
    }
    const std::string wanted = nocase ? upper(text) : text;
    int found_any = 0;
    auto search = [&](const std::string& input, const std::string& header) {
        if (!header.empty()) io.put("\r\n---------- " + header + (count ? ": " : "\r\n"));
        int hits = 0, number = 0;
        for (const std::string& line : lines_of(input)) {
            ++number;
            const bool has = (nocase ? upper(line) : line).find(wanted) != std::string::npos;
            if (has == invert) continue;
            ++hits;
            if (!count) io.line(numbers ? "[" + std::to_string(number) + "]" + line : line);
        }
        if (count) io.line(std::to_string(hits));
        found_any += hits;
    };
    if (files.empty()) {
        search(filter_input(io), "");
    } else {
        for (const std::string& f : files) {
            DosPath p = dos_resolve(f, DosNameUse::file, false);
            uint16_t error = p.error;
            const int fd = error ? -1 : dos_open_file(p, O_RDONLY, error);
            if (fd < 0) {
                io.line("File not found - " + upper(f));
                continue;
            }
            search(read_all(fd), upper(f));
            close(fd);
        }
    }
    return found_any > 0 ? 0 : 1;
}
