// libFuzzer target for the QUORVEX_* settings. The input gives the values
// of the variables, separated by NUL bytes, and the name of one variable no
// setting knows. Any values must either be refused with a message naming the
// variable or give settings that lie in their ranges; the unknown name gets
// exactly one warning.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "settings.h"

extern char** environ;

namespace {

std::vector<std::string> variable_names() {
    std::vector<std::string> names = {
        "QUORVEX_MOUSE",  "QUORVEX_MOUSE_VERSION", "QUORVEX_MOUSE_TYPE", "QUORVEX_MOUSE_IRQ",
        "QUORVEX_DISPLAY", "QUORVEX_SCREEN",       "QUORVEX_ALT_SCREEN", "QUORVEX_HOST",
        "QUORVEX_SCRIPT", "QUORVEX_SCREEN_DUMP",   "QUORVEX_LPT1",       "QUORVEX_LPT2",
        "QUORVEX_LPT3",   "QUORVEX_DRIVE_A",       "QUORVEX_DRIVE_C",    "QUORVEX_DRIVE_Z",
    };
    return names;
}

bool is_folder(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void check(const PcSettings& s) {
    if (s.cols != 0 && s.cols != 80) std::abort();
    if (s.rows != 0 && s.rows != 25 && s.rows != 43 && s.rows != 50) std::abort();
    if (s.mouse_irq > 15) std::abort();
    for (const PrinterSetting& p : s.printers)
        if ((p.kind == PrinterSetting::Kind::none) != p.target.empty()) std::abort();
    for (const auto& [letter, drive] : s.drives) {
        if (letter < 'A' || letter > 'Z' || !is_folder(drive.folder)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = variable_names();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    for (size_t at = 0; at <= input.size() && pieces.size() <= names.size();) {
        size_t end = input.find('\0', at);
        if (end == input.npos) end = input.size();
        pieces.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    // The environment is an array of our own for each run: setenv would keep
    // every value it was ever given.
    std::vector<std::string> entries;
    // The first piece names a variable no setting knows (kept short: the
    // warning compares it with every known name).
    std::string unknown;
    if (!pieces.empty() && !pieces[0].empty() && pieces[0].size() <= 8 &&
        pieces[0].find('=') == std::string_view::npos) {
        unknown = "QUORVEX_X" + std::string(pieces[0]);
        entries.push_back(unknown + "=1");
    }
    for (size_t i = 0; i < names.size() && i + 1 < pieces.size(); ++i)
        entries.push_back(names[i] + "=" + std::string(pieces[i + 1]));
    std::vector<char*> environment;
    for (std::string& e : entries) environment.push_back(e.data());
    environment.push_back(nullptr);
    char** const saved = environ;
    environ = environment.data();

    const std::vector<std::string> warnings = unknown_setting_warnings();
    // No known name starts with QUORVEX_X: the variable gets its one warning.
    if (!unknown.empty() && (warnings.size() != 1 || warnings[0].rfind(unknown + " is not a setting", 0) != 0))
        std::abort();
    if (unknown.empty() && !warnings.empty()) std::abort();
    try {
        check(settings_from_environment());
    } catch (const SettingsError& e) {
        // The message starts with one of the variables and its value.
        std::string_view message = e.what();
        bool named = false;
        for (const std::string& n : names) named = named || message.rfind(n + "=", 0) == 0;
        if (!named || message.find(" is not accepted; use ") == message.npos) std::abort();
    }
    environ = saved;
    return 0;
}
