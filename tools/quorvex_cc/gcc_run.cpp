#include "gcc_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "options.h"
#include "temp_dir.h"

namespace qcc {

Run run(const std::vector<std::string>& args, bool verbose) {
    if (verbose) {
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
        std::fprintf(stderr, "%s: %s\n", program_name, line.c_str());
    }
    int err[2];
    if (pipe(err) != 0) fail(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s: cannot run %s: %s\n", program_name, argv[0], std::strerror(errno));
        _exit(127);
    }
    set_running_child(pid);
    close(err[1]);
    Run r;
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) r.diagnostics.append(buf, size_t(n));
    close(err[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    set_running_child(0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return r;
}

namespace {

// GCC quotes with ' in the C locale and with typographic quotes in UTF-8.
size_t quote_at(const std::string& s, size_t at) {
    if (at < s.size() && s[at] == '\'') return 1;
    if (s.compare(at, 3, "\xe2\x80\x98") == 0 || s.compare(at, 3, "\xe2\x80\x99") == 0) return 3;
    return 0;
}

// A quoted type at at: true with at past it; pointer says whether it ends
// in '*', and integer whether it is int or unsigned int.
bool quoted_type(const std::string& s, size_t& at, bool& pointer, bool& integer) {
    const size_t q = quote_at(s, at);
    if (!q) return false;
    size_t i = at + q;
    const size_t start = i;
    while (i < s.size() && s[i] != '\'' && static_cast<unsigned char>(s[i]) != 0xe2) ++i;
    if (i >= s.size()) return false;
    const std::string type = s.substr(start, i - start);
    const size_t q2 = quote_at(s, i);
    if (!q2) return false;
    pointer = !type.empty() && type.back() == '*';
    integer = type == "int" || type == "unsigned int";
    at = i + q2;
    return true;
}

bool literal(const std::string& s, size_t& at, const char* text) {
    const size_t n = std::strlen(text);
    if (s.compare(at, n, text) != 0) return false;
    at += n;
    return true;
}

// "FROM' to 'TO'" after a prefix found in message.
bool conversion(const std::string& m, const char* prefix, const char* middle, bool from_ptr, const char* tail) {
    for (size_t at = m.find(prefix); at != std::string::npos; at = m.find(prefix, at + 1)) {
        size_t i = at + std::strlen(prefix);
        bool p1, i1, p2, i2;
        if (!quoted_type(m, i, p1, i1)) continue;
        if (!literal(m, i, middle)) continue;
        // "but argument N has type": the number before the second type.
        if (std::strcmp(middle, ", but argument ") == 0) {
            const size_t digits = i;
            while (i < m.size() && std::isdigit(static_cast<unsigned char>(m[i]))) ++i;
            if (i == digits || !literal(m, i, " has type ")) continue;
        }
        if (!quoted_type(m, i, p2, i2)) continue;
        if (!literal(m, i, tail)) continue;
        if (from_ptr ? (p1 && i2) : (i1 && p2)) return true;
    }
    return false;
}

// Whether the expression at line:column of file is the macro NULL: DOS
// code of the time used it as the number 0 (Turbo C's NULL was 0 in the
// small models), and a null pointer loses nothing in an int.
bool null_at(const std::string& file, const std::string& line, const std::string& column) {
    if (column.empty() || line.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    for (long n = std::stol(line); n > 0 && std::getline(in, text); --n) {
    }
    if (!in) return false;
    size_t at = std::stoul(column) - 1;  // GCC counts bytes from 1 (tabs as one)
    if (at < text.size() && text[at] == '=') {  // an assignment: GCC points at its operator
        ++at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    if (at >= text.size() || text.compare(at, 4, "NULL") != 0) return false;
    const char after = at + 4 < text.size() ? text[at + 4] : ' ';
    return !(std::isalnum(static_cast<unsigned char>(after)) || after == '_');
}

bool all_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool cuts_pointer(const std::string& line, std::string& file, std::string& number, std::string& column) {
    size_t kind = line.find(": error: ");
    const size_t warn = line.find(": warning: ");
    if (kind == std::string::npos || (warn != std::string::npos && warn < kind)) kind = warn;
    if (kind == std::string::npos) return false;
    // FILE:LINE[:COLUMN] before it, taken from the right (a file name may hold ':').
    std::string where = line.substr(0, kind);
    size_t c = where.rfind(':');
    if (c == std::string::npos) return false;
    std::string last = where.substr(c + 1);
    if (!all_digits(last)) return false;
    std::string before = where.substr(0, c);
    const size_t c2 = before.rfind(':');
    if (c2 != std::string::npos && all_digits(before.substr(c2 + 1))) {
        file = before.substr(0, c2);
        number = before.substr(c2 + 1);
        column = last;
    } else {
        file = before;
        number = last;
        column.clear();
    }
    if (file.empty() || file.find('\n') != std::string::npos) return false;
    const std::string m = line.substr(kind);
    for (const char* flag : {"[-Wint-conversion]", "[-Wpointer-to-int-cast]", "[-Wint-to-pointer-cast]",
                             "[-Werror=int-conversion]", "[-Werror=pointer-to-int-cast]",
                             "[-Werror=int-to-pointer-cast]"})
        if (m.find(flag) != std::string::npos) return true;
    return conversion(m, "expects argument of type ", ", but argument ", true, "") ||
           conversion(m, "invalid conversion from ", " to ", true, "") ||
           conversion(m, "invalid conversion from ", " to ", false, "") ||
           conversion(m, "cast from ", " to ", true, " loses precision");
}

int report(const Run& r, bool m32) {
    std::istringstream in(r.diagnostics);
    std::string line, out;
    bool cut = false;
    while (std::getline(in, line)) {
        std::string file, number, column;
        if (!m32 && cuts_pointer(line, file, number, column) && !null_at(file, number, column)) {
            cut = true;
            // Refused, so an error, whatever GCC called it.
            if (const size_t at = line.find(" warning: "); at != std::string::npos) line.replace(at, 10, " error: ");
            out += line + "\n";
            out += file + ":" + number +
                   ": note: a pointer does not fit in an int on x86-64; build the program with -m32, where int and "
                   "pointers are 32 bits (see docs/porting.md) [quorvex-cc]\n";
        } else {
            out += line + "\n";
        }
    }
    std::fputs(out.c_str(), stderr);
    if (cut && r.status == 0) {
        std::fprintf(stderr, "%s: a pointer would be cut: not built (or build with -m32)\n", program_name);
        return 1;
    }
    return r.status;
}

}  // namespace qcc
