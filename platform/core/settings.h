// The configuration of the emulated PC: which devices it has and which host
// connects it to the outside. Read from QUORVEX_* environment variables.
#pragma once

#ifndef __cplusplus
#error "this header is C++ only; a C program needs only quorvex.h (the PC boots from the QUORVEX_* settings)"
#endif

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Mouse hardware behind the driver, as the driver's reset reply reports it.
enum class MouseKind : uint8_t {
    none,    // no driver loaded: interrupt 33h does nothing
    two,     // two buttons: reset answers BX = FFFFh
    three,   // Mouse Systems / Logitech three buttons: BX = 0003h
    other,   // neither: BX = 0000h
    counted, // a driver that answers the button count itself: BX = 0002h
};

// The display adapter and monitor.
enum class DisplayKind : uint8_t {
    colour,     // colour adapter in mode 3, EGA information reports colour
    mono,       // monochrome adapter in mode 7, video memory at B000h
    ega_mono,   // colour adapter in mode 3 whose EGA information reports a mono display
};

// Which host connects the PC to the outside world.
enum class HostKind : uint8_t {
    automatic,  // the terminal when stdin and stdout are terminals, else an error
    terminal,
    headless,
    window,     // a window of its own on the desktop (a build with SDL2)
};

// What the PC's speaker sounds through.
enum class SoundKind : uint8_t {
    automatic,  // the speaker where the program runs on this machine's desktop, else the bell
    speaker,    // the square wave of timer channel 2 through the sound card
    bell,       // the terminal's (or the window's) bell as a tone starts, a few a second at most
    off,        // nothing
};

// What fds 1 and 2 (standard output and error) are while a host holds the screen.
enum class StdoutKind : uint8_t {
    untouched,  // the program's own, as they were
    console,    // the PC's console: written at the cursor as DOS writes console output
};

// What a headless run does when the program ends with script steps left.
enum class ScriptLeftKind : uint8_t {
    warn,  // says so on standard error (how many, from which line)
    fail,  // says so and ends the run with steps_left_status (4)
};

// What a printer port is connected to.
struct PrinterSetting {
    // Not attached, a file, a command.
    enum class Kind : uint8_t { none, file, command } kind = Kind::none;  // how the port is attached
    std::string target;  // the file to append to, or the command line
};

// A diskette drive: mapped to a host folder, or empty when folder is empty.
struct DriveSetting {
    std::string folder;      // the host folder
    bool read_only = false;  // writes and deletions fail as on a write-protected disk
    std::string label;       // the volume label (QUORVEX_LABEL_x), up to 11 characters; empty: none
};

// Everything the PC is configured with; the defaults are those of a PC
// without any QUORVEX_* variable set.
struct PcSettings {
    MouseKind mouse = MouseKind::two;  // the driver and the hardware it reports
    uint8_t mouse_version_major = 8;   // function 24h BH
    uint8_t mouse_version_minor = 20;  // function 24h BL
    uint8_t mouse_type = 4;            // function 24h CH: 1 bus, 2 serial, 3 InPort, 4 PS/2, 5 HP (any byte)
    uint8_t mouse_irq = 12;            // function 24h CL
    DisplayKind display = DisplayKind::colour;  // the adapter and monitor
    int cols = 0;   // 0: as the host decides (80 x 25 headless, the terminal's size capped at 80 x 25)
    int rows = 0;   // 0: as the host decides
    HostKind host = HostKind::automatic;  // which host runs the PC
    std::array<PrinterSetting, 3> printers{};  // LPT1-LPT3, printer numbers 0-2
    // How long a printer port stays busy before a byte times out, and how
    // long a port gets at the end to deliver its bytes and let its command finish.
    int printer_timeout_ms = 3000;
    // QUORVEX_HEADLESS_TIMEOUT: seconds a headless run may last in real
    // time before it is ended (status 124, naming the script step reached);
    // 0: no bound.
    int headless_timeout_s = 600;
    std::map<char, DriveSetting> drives;        // upper-case letter -> mapping
    std::string script;       // headless: file of scripted input
    std::string screen_dump;  // headless: file that receives the final screen
    std::string screen_png;   // headless: file that receives the final screen as a picture
    bool alt_screen = false;  // terminal: draw on the alternate screen
    int window_scale = 0;     // window: whole factor of the VGA's pixels; 0: the largest that fits
    bool fullscreen = false;  // window: the whole display, the picture scaled and centred in it
    SoundKind sound = SoundKind::automatic;  // what the speaker sounds through
    // Untouched here, so that a test booting with pc_boot_headless keeps its
    // own output; settings_from_environment starts from console.
    StdoutKind standard_output = StdoutKind::untouched;
    // Headless with the console: what goes to the PC's screen is also
    // copied to the real standard output as it comes (a transcript). Off
    // here; settings_from_environment turns it on unless QUORVEX_TRANSCRIPT=0.
    bool transcript = false;
    ScriptLeftKind script_left = ScriptLeftKind::warn;  // headless: steps left at the end
    // QUORVEX_TEXT_FILES: text-mode files end their lines in CR LF, as on
    // DOS (false), or in LF alone for Linux tools (true); reading takes both.
    bool text_files_lf = false;
    // QUORVEX_FILES: DOS's handle table, as CONFIG.SYS's FILES= (8-255);
    // five of them are the standard devices.
    int files = 20;
    // QUORVEX_DATE: the PC's date and time at start as local time, seconds
    // since 1970 (-1: the host's clock). Headless the virtual clock starts
    // there; on a real-time host the clock runs on from it.
    int64_t start_date_s = -1;
    // QUORVEX_TONE_LOG: headless, the file that receives the speaker's tones
    // at the end (empty: none).
    std::string tone_log;
};

// A setting that cannot be used. what() names the variable and the values it accepts.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads every QUORVEX_* variable of the environment; absent ones keep their
// defaults. Throws SettingsError for a value that is not accepted.
// Writes a warning to standard error for every QUORVEX_* variable that no
// setting reads (see unknown_setting_warnings); those do not stop the program.
PcSettings settings_from_environment();

// One line for each QUORVEX_* variable of the environment that no setting
// reads, naming the known variable closest to it by edit distance, e.g.
// "QUORVEX_MOUS is not a setting; the closest one is QUORVEX_MOUSE".
// Empty when every such variable is known.
std::vector<std::string> unknown_setting_warnings();
