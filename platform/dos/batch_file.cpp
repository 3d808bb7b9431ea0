// COMMAND.COM's batch files: a .BAT file's lines run one by one as
// command lines, with ECHO's state (each line shown after the prompt while
// it is on, a line beginning with @ never), %0-%9 and SHIFT, %NAME% of
// the environment SET makes, :labels and
// GOTO, IF [NOT] EXIST / ERRORLEVEL / ==, CALL of another batch file (a
// batch file named without CALL takes over, as on DOS), REM and PAUSE.
#include <cctype>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "command_interpreter.h"
#include "command_shell.h"
#include "dos_files.h"
#include "machine.h"

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// The first word of text (and the rest after it).
std::string first_word(std::string_view text, std::string_view* rest) {
    const std::string t = trimmed(text);
    size_t end = 0;
    while (end < t.size() && t[end] != ' ' && t[end] != '\t') ++end;
    if (rest) *rest = text.substr(std::min(text.size(), text.find(t) + end));
    return t.substr(0, end);
}

// The batch file's lines, up to its 1Ah.
std::vector<std::string> batch_lines(int fd) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    const size_t eof = text.find('\x1a');
    if (eof != std::string::npos) text.resize(eof);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The prompt $p$g: the current drive and directory, then >.
std::string prompt() {
    const uint8_t drive = dos_current_drive();
    std::string dir;
    dos_current_directory(drive, dir);
    return std::string(1, char('A' + drive)) + ":\\" + dir + ">";
}

struct Batch {
    std::vector<std::string> lines;
    std::vector<std::string> args;  // %0 (the name), %1 ...
    size_t shift = 0;
    int errorlevel = 0;
};

// %0-%9, %% and %NAME% of the interpreter's environment (nothing for a
// name that is not set) in a line.
std::string expanded(const Batch& b, const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%' || i + 1 == line.size()) {
            out.push_back(line[i]);
            continue;
        }
        const char next = line[i + 1];
        if (next == '%') {
            out.push_back('%');
            ++i;
        } else if (next >= '0' && next <= '9') {
            const size_t k = size_t(next - '0') + b.shift;
            if (k < b.args.size()) out += b.args[k];
            ++i;
        } else {
            const size_t close = line.find('%', i + 1);
            if (close == std::string::npos) {
                out.push_back('%');
            } else {
                const std::string name = upper(line.substr(i + 1, close - i - 1));
                for (const auto& [n, value] : command_environment())
                    if (n == name) out += value;
                i = close;
            }
        }
    }
    return out;
}

// The condition of IF and the command after it; false for a malformed one.
bool condition(const Batch& b, std::string_view text, bool& holds, std::string& command) {
    std::string_view rest = text, after;
    std::string word = upper(first_word(rest, &after));
    bool negate = false;
    if (word == "NOT") {
        negate = true;
        rest = after;
        word = upper(first_word(rest, &after));
    }
    if (word == "EXIST") {
        const std::string name = first_word(after, &after);
        bool there = false;
        if (command_wild(name)) {
            DosSearchId id = 0;
            DosFound f;
            there = dos_find_first(name, 0, id, f) == 0;
        } else {
            DosPath p = dos_resolve(name, DosNameUse::file, false);
            there = p.error == 0 && (p.found || p.device != DosDevice::none);
        }
        holds = there != negate;
    } else if (word == "ERRORLEVEL") {
        const std::string n = first_word(after, &after);
        if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos) return false;
        holds = (b.errorlevel >= std::stoi(n)) != negate;
    } else {
        // string1==string2: the words on either side of the first ==.
        const std::string all = trimmed(rest);
        const size_t eq = all.find("==");
        if (eq == std::string::npos) return false;
        const std::string left = trimmed(all.substr(0, eq));
        after = std::string_view(all).substr(eq + 2);
        const std::string right = first_word(after, &after);
        holds = (left == right) != negate;
        command = trimmed(after);
        return true;
    }
    command = trimmed(after);
    return true;
}

// One line of a batch file; false when the batch file ends (a chained
// batch file, GOTO to no label).
bool run_line(Batch& b, const std::string& line, size_t& next, bool& echo) {
    const CommandConsole screen;
    std::string text = trimmed(line);
    if (text.empty() || text[0] == ':') return true;  // a label, or nothing
    bool quiet = false;
    while (!text.empty() && text[0] == '@') {
        quiet = true;
        text = trimmed(text.substr(1));
    }
    text = expanded(b, text);
    if (echo && !quiet) screen.put("\r\n" + prompt() + text + "\r\n");
    std::string_view rest;
    const std::string word = upper(first_word(text, &rest));
    if (word == "ECHO" && (upper(trimmed(rest)) == "OFF" || upper(trimmed(rest)) == "ON") && text.find('>') == std::string::npos) {
        echo = upper(trimmed(rest)) == "ON";
        return true;
    }
    if (word == "GOTO") {
        std::string label = upper(trimmed(rest));
        if (!label.empty() && label[0] == ':') label.erase(0, 1);
        label = label.substr(0, 8);
        for (size_t i = 0; i < b.lines.size(); ++i) {
            std::string l = trimmed(b.lines[i]);
            if (l.size() > 1 && l[0] == ':' && upper(trimmed(l.substr(1))).substr(0, 8) == label) {
                next = i + 1;
                return true;
            }
        }
        screen.line("Label not found");
        return false;
    }
    if (word == "SHIFT") {
        ++b.shift;
        return true;
    }
    if (word == "IF") {
        bool holds = false;
        std::string command;
        if (!condition(b, rest, holds, command)) {
            screen.line("Syntax error");
            return true;
        }
        if (!holds || command.empty()) return true;
        return run_line(b, "@" + command, next, echo);
    }
    if (word == "CALL") {
        b.errorlevel = dos_command(trimmed(rest));
        return true;
    }
    // Another batch file named without CALL takes over: this one ends.
    std::string program = first_word(text, nullptr);
    if (program.find('>') == std::string::npos && upper(program).size() > 4 &&
        upper(program).substr(upper(program).size() - 4) == ".BAT") {
        dos_command(text);
        return false;
    }
    b.errorlevel = dos_command(text);
    return true;
}

}  // namespace

int dos_run_batch(const std::string& name, int fd, const std::vector<std::string>& args) {
    static int depth = 0;
    if (depth >= 16) {  // a batch file that calls itself without end
        CommandConsole{}.line("Batch files nested too deeply");
        return 1;
    }
    ++depth;
    Batch b;
    b.lines = batch_lines(fd);
    b.args.push_back(name);
    b.args.insert(b.args.end(), args.begin(), args.end());
    bool echo = true;
    for (size_t next = 0; next < b.lines.size();) {
        const std::string line = b.lines[next++];
        if (!run_line(b, line, next, echo)) break;
    }
    --depth;
    if (echo) CommandConsole{}.put("\r\n" + prompt());
    return b.errorlevel;
}
