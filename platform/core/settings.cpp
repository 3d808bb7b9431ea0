// The QUORVEX_* environment variables. Each has a default; a value that is
// not accepted is an error naming the variable and what it accepts.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "settings.h"
#include "screen_png.h"
#include "speaker_sound.h"
#include "window_host.h"

extern char** environ;

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

[[noreturn]] void reject(const std::string& name, const std::string& value, const std::string& accepted) {
    throw SettingsError(name + "=" + value + " is not accepted; use " + accepted);
}

// A whole decimal number in [lo, hi], or -1.
long number(std::string_view s, long lo, long hi) {
    if (s.empty() || s.size() > 6) return -1;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v >= lo && v <= hi ? v : -1;
}

const char* get(const char* name) {
    const char* v = std::getenv(name);
    return v;
}

void read_mouse(PcSettings& s) {
    if (const char* v = get("QUORVEX_MOUSE")) {
        std::string x = lower(v);
        if (x == "none") s.mouse = MouseKind::none;
        else if (x == "two") s.mouse = MouseKind::two;
        else if (x == "three") s.mouse = MouseKind::three;
        else if (x == "other") s.mouse = MouseKind::other;
        else if (x == "counted") s.mouse = MouseKind::counted;
        else reject("QUORVEX_MOUSE", v, "none, two, three, other or counted");
    }
    if (const char* v = get("QUORVEX_MOUSE_VERSION")) {
        std::string_view x = v;
        size_t dot = x.find('.');
        long major = dot == x.npos ? -1 : number(x.substr(0, dot), 0, 255);
        long minor = dot == x.npos ? -1 : number(x.substr(dot + 1), 0, 255);
        if (major < 0 || minor < 0)
            reject("QUORVEX_MOUSE_VERSION", v, "MAJOR.MINOR with each part 0-255, e.g. 8.20");
        s.mouse_version_major = uint8_t(major);
        s.mouse_version_minor = uint8_t(minor);
    }
    if (const char* v = get("QUORVEX_MOUSE_TYPE")) {
        static constexpr const char* names[] = {"bus", "serial", "inport", "ps2", "hp"};
        std::string x = lower(v);
        // Any byte: drivers report codes beyond the five known types too.
        long type = number(x, 0, 255);
        for (int i = 0; i < 5; ++i)
            if (x == names[i]) type = i + 1;
        if (type < 0) reject("QUORVEX_MOUSE_TYPE", v, "bus, serial, inport, ps2, hp or 0-255");
        s.mouse_type = uint8_t(type);
    }
    if (const char* v = get("QUORVEX_MOUSE_IRQ")) {
        long irq = number(v, 0, 15);
        if (irq < 0) reject("QUORVEX_MOUSE_IRQ", v, "0-15");
        s.mouse_irq = uint8_t(irq);
    }
}

void read_screen(PcSettings& s) {
    if (const char* v = get("QUORVEX_DISPLAY")) {
        std::string x = lower(v);
        if (x == "colour" || x == "color") s.display = DisplayKind::colour;
        else if (x == "mono") s.display = DisplayKind::mono;
        else if (x == "ega-mono") s.display = DisplayKind::ega_mono;
        else reject("QUORVEX_DISPLAY", v, "colour, color, mono or ega-mono");
    }
    if (const char* v = get("QUORVEX_SCREEN")) {
        std::string x = lower(v);
        if (x == "80x25") s.rows = 25;
        else if (x == "80x43") s.rows = 43;
        else if (x == "80x50") s.rows = 50;
        else reject("QUORVEX_SCREEN", v, "80x25, 80x43 or 80x50");
        s.cols = 80;
    }
    if (const char* v = get("QUORVEX_ALT_SCREEN")) {
        std::string_view x = v;
        if (x == "0") s.alt_screen = false;
        else if (x == "1") s.alt_screen = true;
        else reject("QUORVEX_ALT_SCREEN", v, "0 or 1");
    }
}

// The headless run's reports: the transcript and the steps left over.
void read_headless_reports(PcSettings& s) {
    if (const char* v = get("QUORVEX_TRANSCRIPT")) {
        std::string_view x = v;
        if (x == "0") s.transcript = false;
        else if (x == "1") s.transcript = true;
        else reject("QUORVEX_TRANSCRIPT", v, "0 or 1");
    }
    if (const char* v = get("QUORVEX_SCRIPT_LEFT")) {
        std::string x = lower(v);
        if (x == "warn") s.script_left = ScriptLeftKind::warn;
        else if (x == "fail") s.script_left = ScriptLeftKind::fail;
        else reject("QUORVEX_SCRIPT_LEFT", v, "warn or fail");
    }
}

void read_host(PcSettings& s) {
    if (const char* v = get("QUORVEX_HOST")) {
        std::string x = lower(v);
        if (x == "auto") s.host = HostKind::automatic;
        else if (x == "terminal") s.host = HostKind::terminal;
        else if (x == "headless") s.host = HostKind::headless;
        else if (x == "window") s.host = HostKind::window;
        else reject("QUORVEX_HOST", v, "auto, terminal, headless or window");
        if (s.host == HostKind::window && !window_host_supported())
            throw SettingsError("QUORVEX_HOST=window cannot be used: this build has no window host "
                                "(SDL2, package libsdl2-dev, was missing when it was configured)");
    }
    if (const char* v = get("QUORVEX_WINDOW_SCALE")) {
        std::string x = lower(v);
        long scale = x == "auto" ? 0 : number(x, 1, 16);
        if (scale < 0) reject("QUORVEX_WINDOW_SCALE", v, "auto or a whole factor 1-16");
        s.window_scale = int(scale);
    }
    if (const char* v = get("QUORVEX_FULLSCREEN")) {
        std::string_view x = v;
        if (x == "0") s.fullscreen = false;
        else if (x == "1") s.fullscreen = true;
        else reject("QUORVEX_FULLSCREEN", v, "0 or 1");
    }
    if (const char* v = get("QUORVEX_SOUND")) {
        std::string x = lower(v);
        if (x == "auto") s.sound = SoundKind::automatic;
        else if (x == "speaker") s.sound = SoundKind::speaker;
        else if (x == "bell") s.sound = SoundKind::bell;
        else if (x == "off") s.sound = SoundKind::off;
        else reject("QUORVEX_SOUND", v, "auto, speaker, bell or off");
        if (s.sound == SoundKind::speaker && !speaker_sound_supported())
            throw SettingsError("QUORVEX_SOUND=speaker cannot be used: this build has no sound "
                                "(SDL2, package libsdl2-dev, was missing when it was configured)");
    }
    if (const char* v = get("QUORVEX_STDOUT")) {
        std::string x = lower(v);
        if (x == "console") s.standard_output = StdoutKind::console;
        else if (x == "untouched") s.standard_output = StdoutKind::untouched;
        else reject("QUORVEX_STDOUT", v, "console or untouched");
    }
    if (const char* v = get("QUORVEX_SCRIPT")) s.script = v;
    if (const char* v = get("QUORVEX_SCREEN_DUMP")) s.screen_dump = v;
    if (const char* v = get("QUORVEX_SCREEN_PNG")) {
        if (!*v) reject("QUORVEX_SCREEN_PNG", v, "a file name");
        if (!screen_png_supported())
            throw SettingsError("QUORVEX_SCREEN_PNG cannot be used: this build draws no screen pictures "
                                "(libpng or the console fonts of console-setup-linux were missing)");
        s.screen_png = v;
    }
}

void read_printers(PcSettings& s) {
    for (int i = 0; i < 3; ++i) {
        std::string name = "QUORVEX_LPT" + std::to_string(i + 1);
        const char* v = get(name.c_str());
        if (!v) continue;
        std::string_view x = v;
        PrinterSetting p;
        if (x == "none") {
        } else if (x.substr(0, 5) == "file:" && x.size() > 5) {
            p.kind = PrinterSetting::Kind::file;
            p.target = std::string(x.substr(5));
        } else if (x.substr(0, 8) == "command:" && x.size() > 8) {
            p.kind = PrinterSetting::Kind::command;
            p.target = std::string(x.substr(8));
        } else {
            reject(name, v, "none, file:PATH or command:COMMAND");
        }
        s.printers[i] = p;
    }
    if (const char* v = get("QUORVEX_HEADLESS_TIMEOUT")) {
        long seconds = number(v, 0, 86400 * 7);
        if (seconds < 0) reject("QUORVEX_HEADLESS_TIMEOUT", v, "seconds 0-604800 (0: no bound), e.g. 600");
        s.headless_timeout_s = int(seconds);
    }
    if (const char* v = get("QUORVEX_PRINTER_TIMEOUT")) {
        long ms = number(v, 0, 600000);
        if (ms < 0) reject("QUORVEX_PRINTER_TIMEOUT", v, "milliseconds 0-600000, e.g. 3000");
        s.printer_timeout_ms = int(ms);
    }
}

// The PC as DOS ran programs: text files, the handle table, the start
// date, the record of tones.
void read_dos_run(PcSettings& s) {
    if (const char* v = get("QUORVEX_TEXT_FILES")) {
        std::string x = lower(v);
        if (x == "crlf") s.text_files_lf = false;
        else if (x == "lf") s.text_files_lf = true;
        else reject("QUORVEX_TEXT_FILES", v, "crlf (as on DOS) or lf (for Linux tools)");
    }
    if (const char* v = get("QUORVEX_FILES")) {
        long files = number(v, 8, 255);
        if (files < 0) reject("QUORVEX_FILES", v, "8-255, as CONFIG.SYS's FILES= (20 by default)");
        s.files = int(files);
    }
    if (const char* v = get("QUORVEX_DATE")) {
        std::tm t{};
        int year = 0, mon = 0, day = 0, hour = 0, min = 0, sec = 0;
        char tail = 0;
        const int n = std::sscanf(v, "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &mon, &day, &hour, &min, &sec, &tail);
        const bool date_only = std::sscanf(v, "%4d-%2d-%2d%c", &year, &mon, &day, &tail) == 3;
        if (date_only) hour = min = sec = 0;
        if (!((n == 6 || date_only) && year >= 1980 && year <= 2099 && mon >= 1 && mon <= 12 && day >= 1 &&
              day <= 31 && hour <= 23 && min <= 59 && sec <= 59 && hour >= 0 && min >= 0 && sec >= 0))
            reject("QUORVEX_DATE", v, "YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (local time, years 1980-2099)");
        t.tm_year = year - 1900;
        t.tm_mon = mon - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = min;
        t.tm_sec = sec;
        t.tm_isdst = -1;
        const std::time_t at = std::mktime(&t);
        if (at == std::time_t(-1) || t.tm_mday != day)
            reject("QUORVEX_DATE", v, "a date of the calendar, e.g. 1991-05-17T09:30:00");
        s.start_date_s = int64_t(at);
    }
    if (const char* v = get("QUORVEX_TONE_LOG")) {
        if (!*v) reject("QUORVEX_TONE_LOG", v, "a file name");
        s.tone_log = v;
    }
}

void read_drives(PcSettings& s) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = std::string("QUORVEX_DRIVE_") + letter;
        const char* v = get(name.c_str());
        if (!v || !*v) continue;  // empty: no disk in the drive
        std::string_view x = v;
        DriveSetting d;
        if (x.substr(0, 3) == "ro:") {
            d.read_only = true;
            x.remove_prefix(3);
        }
        // A folder that is not there is a mistake in the setting, found now
        // rather than as "path not found" at the program's first disk call.
        struct stat info{};
        if (x.empty() || stat(std::string(x).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            reject(name, v, "an existing folder, ro:FOLDER, or nothing for an empty drive");
        d.folder = std::string(x);
        s.drives[letter] = d;
    }
    // Volume labels: what findfirst with FA_LABEL (int 21h 4Eh, CX=08h) finds.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name = std::string("QUORVEX_LABEL_") + letter;
        const char* v = get(name.c_str());
        if (!v || !*v) continue;
        std::string label;
        bool valid = std::strlen(v) <= 11;
        for (const char* c = v; *c && valid; ++c) {
            const unsigned char ch = (unsigned char)*c;
            valid = ch >= 0x20 && !std::strchr("*?/\\|.,;:+=<>[]\"", ch);
            label += char(std::toupper(ch));
        }
        if (!valid) reject(name, v, "a volume label of 1-11 characters a DOS label may hold, e.g. GAMES");
        if (s.drives.find(letter) == s.drives.end() && letter != 'C')
            reject(name, v, std::string("a label for a drive the settings map (QUORVEX_DRIVE_") + letter + ")");
        s.drives[letter].label = label;
    }
}

// Every QUORVEX_* variable something reads (the terminal host reads
// QUORVEX_TERMINAL_STATS itself).
std::vector<std::string> known_names() {
    std::vector<std::string> names = {
        "QUORVEX_MOUSE",  "QUORVEX_MOUSE_VERSION", "QUORVEX_MOUSE_TYPE", "QUORVEX_MOUSE_IRQ",
        "QUORVEX_DISPLAY", "QUORVEX_SCREEN",       "QUORVEX_ALT_SCREEN", "QUORVEX_HOST",
        "QUORVEX_SCRIPT", "QUORVEX_SCREEN_DUMP",   "QUORVEX_TERMINAL_STATS",
        "QUORVEX_SCREEN_PNG", "QUORVEX_PRINTER_TIMEOUT", "QUORVEX_STDOUT",
        "QUORVEX_TRANSCRIPT", "QUORVEX_SCRIPT_LEFT",
        "QUORVEX_WINDOW_SCALE", "QUORVEX_FULLSCREEN", "QUORVEX_SOUND",
        "QUORVEX_HEADLESS_TIMEOUT",
        "QUORVEX_SDL_LIBRARY",  // read by the window host and the sound card (sdl_library.cpp)
        "QUORVEX_TEXT_FILES", "QUORVEX_FILES", "QUORVEX_DATE", "QUORVEX_TONE_LOG",
    };
    for (int i = 1; i <= 3; ++i) names.push_back("QUORVEX_LPT" + std::to_string(i));
    for (char letter = 'A'; letter <= 'Z'; ++letter) names.push_back(std::string("QUORVEX_DRIVE_") + letter);
    for (char letter = 'A'; letter <= 'Z'; ++letter) names.push_back(std::string("QUORVEX_LABEL_") + letter);
    return names;
}

// Levenshtein distance: insertions, deletions and substitutions.
size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> unknown_setting_warnings() {
    static const std::vector<std::string> known = known_names();
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry = *e;
        if (entry.substr(0, 8) != "QUORVEX_") continue;
        std::string_view name = entry.substr(0, entry.find('='));
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        const std::string* closest = &known.front();
        size_t best = edit_distance(name, *closest);
        for (const std::string& k : known) {
            size_t d = edit_distance(name, k);
            if (d < best) {
                best = d;
                closest = &k;
            }
        }
        out.push_back(std::string(name) + " is not a setting; the closest one is " + *closest);
    }
    return out;
}

PcSettings settings_from_environment() {
    for (const std::string& warning : unknown_setting_warnings())
        std::fprintf(stderr, "quorvex: warning: %s\n", warning.c_str());
    PcSettings s;
    s.standard_output = StdoutKind::console;  // a program's printf shows on the PC's screen
    read_mouse(s);
    read_screen(s);
    read_host(s);
    s.transcript = true;  // headless runs show their output in the log too
    read_headless_reports(s);
    read_printers(s);
    read_drives(s);
    read_dos_run(s);
    return s;
}
