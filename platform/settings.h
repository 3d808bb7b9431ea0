// The configuration of the emulated PC: which devices it has and which host
// connects it to the outside. Read from QUORVEX_* environment variables.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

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

enum class HostKind : uint8_t {
    automatic,  // the terminal when stdin and stdout are terminals, else an error
    terminal,
    headless,
};

// What fds 1 and 2 (standard output and error) are while a host holds the screen.
enum class StdoutKind : uint8_t {
    untouched,  // the program's own, as they were
    console,    // the PC's console: written at the cursor as DOS writes console output
};

// What a printer port is connected to.
struct PrinterSetting {
    enum class Kind : uint8_t { none, file, command } kind = Kind::none;
    std::string target;  // the file to append to, or the command line
};

// A diskette drive: mapped to a host folder, or empty when folder is empty.
struct DriveSetting {
    std::string folder;
    bool read_only = false;
};

struct PcSettings {
    MouseKind mouse = MouseKind::two;
    uint8_t mouse_version_major = 8;   // function 24h BH
    uint8_t mouse_version_minor = 20;  // function 24h BL
    uint8_t mouse_type = 4;            // function 24h CH: 1 bus, 2 serial, 3 InPort, 4 PS/2, 5 HP (any byte)
    uint8_t mouse_irq = 12;            // function 24h CL
    DisplayKind display = DisplayKind::colour;
    int cols = 0;   // 0: as the host decides (80 x 25 headless, the terminal's size capped at 80 x 25)
    int rows = 0;
    HostKind host = HostKind::automatic;
    std::array<PrinterSetting, 3> printers{};  // LPT1-LPT3, printer numbers 0-2
    std::map<char, DriveSetting> drives;        // upper-case letter -> mapping
    std::string script;       // headless: file of scripted input
    std::string screen_dump;  // headless: file that receives the final screen
    bool alt_screen = false;  // terminal: draw on the alternate screen
    // Untouched here, so that a test booting with pc_boot_headless keeps its
    // own output; settings_from_environment starts from console.
    StdoutKind standard_output = StdoutKind::untouched;
};

// A setting that cannot be used. what() names the variable and the values it accepts.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads every QUORVEX_* variable of the environment; absent ones keep their
// defaults. Throws SettingsError for a value that is not accepted.
PcSettings settings_from_environment();
