// The host factory: the one place that knows the concrete hosts and builds
// the one QUORVEX_HOST asks for.
#include "host_factory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "headless.h"
#include "machine_boot.h"
#include "pc_report.h"
#include "terminal.h"
#include "window_host.h"

namespace {

[[noreturn]] void fail_start(const std::string& message) {
    pc_report("quorvex: %s\n", message.c_str());
    std::exit(2);
}

// Queues the steps of the script file `path` (nothing when it is empty).
// Throws SettingsError when the file cannot be read and std::runtime_error
// naming the file and line of a malformed step.
void load_script_file(HeadlessHost& host, const std::string& path) {
    if (path.empty()) return;
    // A folder opens like a file but reads as nothing: it is refused, not
    // taken for an empty script.
    struct stat info{};
    const bool folder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    std::ifstream in(path, std::ios::binary);
    if (!in || folder) throw SettingsError("QUORVEX_SCRIPT=" + path + ": the file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SettingsError("QUORVEX_SCRIPT=" + path + ": the file cannot be read");
    host.load_script(text.str(), path);
}

}  // namespace

std::unique_ptr<Host> host_from_settings(const PcSettings& settings) {
    HostKind kind = settings.host;
    if (kind == HostKind::automatic) {
        if (!terminal_available())
            fail_start("there is no terminal (standard input and output are not one, and no "
                       "controlling terminal); set QUORVEX_HOST=headless to run without one");
        kind = HostKind::terminal;
    }
    if (kind == HostKind::window) {
        try {
            return make_window_host(settings);
        } catch (const std::exception& e) {
            fail_start(e.what());
        }
    }
    if (kind == HostKind::terminal) {
        try {
            return make_terminal_host(settings);
        } catch (const std::exception& e) {
            fail_start(e.what());
        }
    }
    auto host = std::make_unique<HeadlessHost>(settings);
    try {
        load_script_file(*host, settings.script);
    } catch (const SettingsError& e) {
        fail_start(e.what());
    } catch (const std::exception& e) {
        pc_report("%s\n", e.what());  // FILE:LINE: what is wrong
        std::exit(2);
    }
    return host;
}

HeadlessHost& pc_boot_headless(const PcSettings& settings) {
    auto host = std::make_unique<HeadlessHost>(settings);
    HeadlessHost& ref = *host;
    load_script_file(ref, settings.script);
    machine_boot(settings, std::move(host));
    return ref;
}

