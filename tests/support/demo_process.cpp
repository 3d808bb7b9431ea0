// Child processes for the demo tests: fork, exec with a prepared
// environment, collect output and exit status.
#include "demo_process.h"

#include "cp437.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace demo_process {

namespace {

std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fresh_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvex-demo-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    return name.data();
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string Result::dump(const std::string& name) const { return read_whole(folder + "/" + name); }

Result run(const std::string& program, const std::string& script,
           const std::map<std::string, std::string>& environment) {
    Result result;
    result.folder = fresh_folder();
    result.folder_keeper = std::shared_ptr<void>(nullptr, [folder = result.folder](void*) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    const std::string script_path = result.folder + "/script";
    const std::string output_path = result.folder + "/output";
    {
        std::ofstream out(script_path, std::ios::binary);
        out << replace_all(script, "{dir}", result.folder);
    }

    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        if (std::strncmp(*v, "QUORVEX_", 8) == 0) continue;
        // A variable `environment` names takes the place of the inherited one.
        const char* eq = std::strchr(*v, '=');
        if (eq && environment.count(std::string(*v, size_t(eq - *v)))) continue;
        variables.emplace_back(*v);
    }
    // The first of two entries with one name is the one a program reads: a
    // default comes only when `environment` does not name the variable.
    const std::map<std::string, std::string> defaults = {
        {"QUORVEX_HOST", "headless"},
        {"QUORVEX_SCRIPT", script_path},
        {"QUORVEX_SCREEN_DUMP", result.folder + "/final"},
    };
    for (const auto& [name, value] : defaults)
        if (environment.count(name) == 0) variables.push_back(name + "=" + value);
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<char> program_name(program.begin(), program.end());
    program_name.push_back('\0');
    char* argv[] = {program_name.data(), nullptr};

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (child == 0) {
        // The dumps of bare names land in the folder.
        if (chdir(result.folder.c_str()) != 0) _exit(126);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execve(program_name.data(), argv, envp.data());
        _exit(127);
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            result.output = read_whole(output_path) + "\n(killed after 30 seconds)";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = read_whole(output_path);
    return result;
}

std::string row_of(const std::string& screen, int row) {
    size_t start = 0;
    for (int r = 1; r < row; ++r) {
        start = screen.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const size_t end = screen.find('\n', start);
    const std::string text = screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Decode the UTF-8 glyphs back into the bytes the screen holds.
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        bytes.push_back(static_cast<char>(unicode_to_cp437(cp).value_or('?')));
        i += length;
    }
    return bytes;
}

}  // namespace demo_process
