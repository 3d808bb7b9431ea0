// COMMAND.COM's reading of a command line: the redirections, the command's
// name, the internal command or program it stands for.
#include "command_interpreter.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "command_shell.h"
#include "console_transcript.h"
#include "dos_files.h"
#include "host_program.h"
#include "machine.h"

namespace {

int dos_command_line(std::string_view line);

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Characters that end a command's name: "DIR/W", "CD\", "CD..", "ECHO.".
bool ends_name(char c) {
    return blank(c) || c == '/' || c == '\\' || c == '.' || c == ',' || c == ';' || c == '=' || c == '+' ||
           c == '"';
}

// A line with its redirections taken out.
struct Redirected {
    std::string command;  // what is left
    std::string out;      // > or >> target, "" for none
    bool append = false;
    std::string in;       // < source
};

// Takes out `>NAME`, `>>NAME` and `<NAME` wherever they stand; the last of
// each kind wins, as with COMMAND.COM.
Redirected split_redirections(std::string_view line) {
    Redirected r;
    for (size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c != '>' && c != '<') {
            r.command.push_back(c);
            ++i;
            continue;
        }
        bool append = false;
        ++i;
        if (c == '>' && i < line.size() && line[i] == '>') {
            append = true;
            ++i;
        }
        while (i < line.size() && blank(line[i])) ++i;
        std::string name;
        while (i < line.size() && !blank(line[i]) && line[i] != '>' && line[i] != '<' && line[i] != '|')
            name.push_back(line[i++]);
        if (c == '>') {
            r.out = name;
            r.append = append;
        } else {
            r.in = name;
        }
    }
    return r;
}

// The console of a command whose line redirects it; false (after DOS's
// message on the screen) when a file cannot be made or found.
bool open_redirections(const Redirected& r, CommandConsole& io) {
    const CommandConsole screen;
    if (!r.in.empty()) {
        DosPath p = dos_resolve(r.in, DosNameUse::file, false);
        if (p.error == 0 && p.device == DosDevice::nul) {
            io.in_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        } else if (p.error == 0 && p.device == DosDevice::none) {
            uint16_t error = 0;
            io.in_fd = dos_open_file(p, O_RDONLY, error);
        }
        if (io.in_fd < 0 && !(p.error == 0 && p.device == DosDevice::con)) {
            screen.line("File not found");
            return false;
        }
    }
    if (!r.out.empty()) {
        DosPath p = dos_resolve(r.out, DosNameUse::file, true);
        if (p.error == 0 && p.device != DosDevice::none) {
            io.out_device = p.device;
            return true;
        }
        uint16_t error = p.error;
        if (error == 0) io.out_fd = dos_open_file(p, O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC), error);
        if (io.out_fd < 0) {
            screen.line(error == doserr::access_denied ? "Access denied" : "File creation error");
            return false;
        }
        io.out_device = DosDevice::none;
    }
    return true;
}

// A batch file's name ends in .BAT.
bool is_batch(const std::string& name) {
    return name.size() > 4 && upper(name.substr(name.size() - 4)) == ".BAT";
}

// A program on the drive: NAME with its extension, else NAME.COM, NAME.EXE,
// NAME.BAT and NAME as it lies on the host (a program built there has none).
bool find_program(const std::string& name, DosPath& found) {
    std::vector<std::string> tries;
    const size_t slash = name.find_last_of("\\/:");
    const bool has_ext = name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
    if (has_ext) {
        tries.push_back(name);
    } else {
        tries = {name + ".COM", name + ".EXE", name + ".BAT", name};
    }
    for (const std::string& t : tries) {
        if (command_wild(t)) return false;
        DosPath p = dos_resolve(t, DosNameUse::file, false);
        if (p.error || p.device != DosDevice::none || !p.found) continue;
        struct stat st;
        if (fstatat(p.folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!(st.st_mode & S_IXUSR) && !is_batch(p.name)) continue;
        found = std::move(p);
        return true;
    }
    return false;
}

int run_program(const CommandConsole& io, const std::string& name, std::string_view tail) {
    DosPath p;
    if (!find_program(name, p)) {
        // The filters DOS kept on its disk, and COMMAND.COM itself, when the
        // drive has none of its own.
        const std::string filter = upper(name);
        const size_t base = filter.find_last_of("\\:");
        const std::string bare = base == std::string::npos ? filter : filter.substr(base + 1);
        if (bare == "COMMAND" || bare == "COMMAND.COM") return dos_command_program(tail);
        if (filter == "MORE" || filter == "MORE.COM") return command_more(io, tail);
        if (filter == "SORT" || filter == "SORT.EXE") return command_sort(io, tail);
        if (filter == "FIND" || filter == "FIND.EXE") return command_find(io, tail);
        CommandConsole{}.line("Bad command or file name");
        return 1;
    }
    // The command tail split as the DOS C libraries split it for main.
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= tail.size(); ++i) {
        if (i == tail.size() || blank(tail[i])) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(tail[i]);
        }
    }
    if (is_batch(p.name)) {
        uint16_t error = 0;
        const int fd = dos_open_file(p, O_RDONLY, error);
        if (fd < 0) {
            CommandConsole{}.line("Bad command or file name");
            return 1;
        }
        const int status = dos_run_batch(upper(name), fd, words);
        close(fd);
        return status;
    }
    std::string arg0 = upper(name);
    std::vector<char*> argv;
    argv.push_back(arg0.data());
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Output to a device other than the screen reaches it through a file
    // the program writes, handed on when it ends.
    int out_fd = io.out_fd;
    int spool = -1;
    if (io.out_device == DosDevice::nul || io.out_device == DosDevice::aux) {
        out_fd = spool = open("/dev/null", O_WRONLY | O_CLOEXEC);
    } else if (dos_device_printer(io.out_device) >= 0) {
        char name_template[] = "/tmp/quorvex-spool-XXXXXX";
        out_fd = spool = mkostemp(name_template, O_CLOEXEC);
        if (spool >= 0) unlink(name_template);
    }
    const int status = dos_run_host_program(p.folder, p.name, argv.data(), io.in_fd, out_fd);
    if (spool >= 0 && dos_device_printer(io.out_device) >= 0) {
        lseek(spool, 0, SEEK_SET);
        char buf[4096];
        ssize_t n;
        while ((n = read(spool, buf, sizeof buf)) > 0) io.put(std::string_view(buf, size_t(n)));
    }
    if (spool >= 0) close(spool);
    if (status < 0) {
        CommandConsole{}.line("Bad command or file name");
        return 1;
    }
    return status;
}

using Internal = int (*)(const CommandConsole&, std::string_view);

struct InternalCommand {
    const char* name;
    Internal run;
};

int nothing(const CommandConsole&, std::string_view) { return 0; }

int switch_state(const CommandConsole& io, std::string_view args, const char* what) {
    std::vector<std::string> w = command_words(args);
    if (w.empty()) io.line(std::string(what) + " is off");
    else if (upper(w[0]) != "ON" && upper(w[0]) != "OFF") io.line("Must specify ON or OFF");
    return 0;
}

int command_break(const CommandConsole& io, std::string_view args) { return switch_state(io, args, "BREAK"); }
int command_verify(const CommandConsole& io, std::string_view args) { return switch_state(io, args, "VERIFY"); }

int command_path(const CommandConsole& io, std::string_view args) {
    if (command_words(args).empty()) io.line("No Path");
    return 0;
}

constexpr InternalCommand internal_commands[] = {
    {"CLS", command_cls},     {"PAUSE", command_pause}, {"ECHO", command_echo},   {"DIR", command_dir},
    {"TYPE", command_type},   {"COPY", command_copy},   {"DEL", command_del},     {"ERASE", command_del},
    {"REN", command_ren},     {"RENAME", command_ren},  {"MD", command_md},       {"MKDIR", command_md},
    {"RD", command_rd},       {"RMDIR", command_rd},    {"CD", command_cd},       {"CHDIR", command_cd},
    {"DATE", command_date},   {"TIME", command_time},   {"VER", command_ver},     {"VOL", command_vol},
    {"SET", command_set},     {"REM", nothing},         {"EXIT", nothing},        {"PROMPT", nothing},
    {"BREAK", command_break}, {"VERIFY", command_verify}, {"PATH", command_path},
};

}  // namespace

void CommandConsole::put(std::string_view text) const {
    if (out_device == DosDevice::none) {
        size_t put = 0;
        while (put < text.size()) {
            const ssize_t rc = ::write(out_fd, text.data() + put, text.size() - put);
            if (rc < 0 && errno == EINTR) continue;
            if (rc <= 0) return;  // the disk is full: the rest is lost, as DOS lost it
            put += size_t(rc);
        }
        return;
    }
    dos_device_write(out_device, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // What COMMAND.COM shows is console output, as the program's own is:
    // a headless run's log has it too.
    if (out_device == DosDevice::con) console_transcript_copy(text.data(), text.size());
}

uint8_t CommandConsole::key(const char* what) const {
    if (in_fd >= 0) {
        uint8_t b = 0;
        return ::read(in_fd, &b, 1) == 1 ? b : 0;
    }
    return dos_console_char(what);
}

std::string CommandConsole::typed_line(const char* what) const {
    if (in_fd < 0) return dos_console_line(126, what);
    std::string line;
    for (;;) {
        uint8_t b = 0;
        if (::read(in_fd, &b, 1) != 1 || b == '\r' || b == '\n') break;
        line.push_back(char(b));
    }
    put(line + "\r\n");
    return line;
}

std::vector<std::string> command_words(std::string_view args) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back(word);
        word.clear();
    };
    for (char c : args) {
        if (blank(c) || c == ',' || c == ';' || c == '=') {
            flush();
        } else if (c == '/') {
            flush();
            word.push_back(c);
        } else {
            word.push_back(c);
        }
    }
    flush();
    return out;
}

bool command_wild(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

namespace {

// One command of a line (a pipe's part): its redirections, then the
// command. pipe_in and pipe_out are the pipe's files around it, or -1.
int run_part(std::string_view part, int pipe_in, int pipe_out) {
    Redirected r = split_redirections(part);
    std::string_view text = r.command;
    while (!text.empty() && (blank(text.front()) || text.front() == '@')) text.remove_prefix(1);
    // Blanks at the end stay, as COMMAND.COM gave them ("echo hi > x" writes "hi ").
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    std::string_view word = text;
    while (!word.empty() && blank(word.back())) word.remove_suffix(1);
    if (word.empty()) return 0;
    CommandConsole io;
    if (!open_redirections(r, io)) {
        if (io.in_fd >= 0) close(io.in_fd);
        if (io.out_fd >= 0) close(io.out_fd);
        return 1;
    }
    if (pipe_in >= 0 && io.in_fd < 0) io.in_fd = dup(pipe_in);
    if (pipe_out >= 0 && r.out.empty()) {
        io.out_device = DosDevice::none;
        io.out_fd = dup(pipe_out);
    }
    int status = 0;
    // A drive change: a letter and a colon alone.
    if (word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]))) {
        const uint8_t drive = uint8_t(std::toupper(static_cast<unsigned char>(word[0])) - 'A');
        if (!dos_select_drive(drive)) {
            io.line("Invalid drive specification");
            status = 1;
        }
    } else {
        size_t end = 0;
        while (end < text.size() && !ends_name(text[end])) ++end;
        const std::string name = upper(text.substr(0, end));
        Internal run = nullptr;
        for (const InternalCommand& c : internal_commands)
            if (name == c.name) run = c.run;
        if (run) {
            status = run(io, text.substr(end));
        } else {
            // A program: its name runs to the first blank or switch.
            size_t prog_end = 0;
            while (prog_end < text.size() && !blank(text[prog_end]) && text[prog_end] != '/') ++prog_end;
            status = run_program(io, std::string(text.substr(0, prog_end)), text.substr(prog_end));
        }
    }
    if (io.in_fd >= 0) close(io.in_fd);
    if (io.out_fd >= 0) {
        dos_stamp_file(io.out_fd);
        close(io.out_fd);
    }
    return status;
}

// A file for what one part of a pipe gives the next, gone from the disk.
int pipe_file() {
    char name[] = "/tmp/quorvex-pipe-XXXXXX";
    const int fd = mkostemp(name, O_CLOEXEC);
    if (fd >= 0) unlink(name);
    return fd;
}

}  // namespace

std::vector<std::pair<std::string, std::string>>& command_environment() {
    static auto* environment = new std::vector<std::pair<std::string, std::string>>;  // lives to the end
    return *environment;
}

int dos_command(std::string_view line) {
    // A command line of its own (not a batch file's) starts a fresh
    // interpreter, with the environment it starts with.
    static int depth = 0;
    if (depth == 0) command_environment() = {{"COMSPEC", "C:\\COMMAND.COM"}, {"PROMPT", "$p$g"}};
    ++depth;
    const int status = dos_command_line(line);
    --depth;
    return status;
}

namespace {

int dos_command_line(std::string_view line) {
    // What the program printed is on the screen before the command writes.
    console_pump();
    // The parts of a pipe, as DOS ran them: one after the other, each one's
    // output in a file that is the next one's input.
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == '|' && !quoted) parts.emplace_back();
        else parts.back().push_back(c);
    }
    int status = 0;
    int pipe_in = -1;
    for (size_t i = 0; i < parts.size(); ++i) {
        const int pipe_out = i + 1 < parts.size() ? pipe_file() : -1;
        status = run_part(parts[i], pipe_in, pipe_out);
        if (pipe_in >= 0) close(pipe_in);
        pipe_in = -1;
        if (pipe_out >= 0) {
            lseek(pipe_out, 0, SEEK_SET);
            pipe_in = pipe_out;
        }
    }
    if (pipe_in >= 0) close(pipe_in);
    return status;
}

}  // namespace

int dos_command_program(std::string_view tail) {
    // /C runs the rest of the line and ends.
    std::string_view rest = tail;
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
    if (rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'c' || rest[1] == 'C')) return dos_command(rest.substr(2));
    // Otherwise a prompt, line after line, until EXIT: a program's "shell to DOS".
    const CommandConsole screen;
    screen.line("");
    screen.line("Microsoft(R) MS-DOS(R) Version 5.00");
    screen.line("             (C)Copyright Microsoft Corp 1981-1991.");
    for (;;) {
        const uint8_t drive = dos_current_drive();
        std::string dir;
        dos_current_directory(drive, dir);
        screen.put("\r\n" + std::string(1, char('A' + drive)) + ":\\" + dir + ">");
        const std::string line = dos_console_line(127, "a command at COMMAND.COM's prompt");
        std::string word = line;
        while (!word.empty() && blank(word.front())) word.erase(0, 1);
        while (!word.empty() && blank(word.back())) word.pop_back();
        if (upper(word) == "EXIT") return 0;
        dos_command(line);
    }
}
