// The inside of the emulated PC: its state and the pieces the interrupt
// services share. Only platform/ code includes this header; programs see the
// machine through pc.h.
#pragma once

#include <array>
#include <atomic>
#include <ctime>
#include <deque>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

#include "dos_file_names.h"
#include "host/host.h"
#include "machine_boot.h"
#include "memory_access.h"
#include "memory_map.h"
#include "pc.h"
#include "pc_lock.h"
#include "pc_report.h"
#include "printer_link.h"
#include "screen_frame.h"
#include "settings.h"

class MouseDriver;

// Where things lie in the 1 MiB address space.
namespace layout {
inline constexpr uint32_t memory_size = pcmem::size;      // 1 MiB
inline constexpr uint32_t rom_start = pcmem::rom_start;  // BIOS ROM: writes are ignored
inline constexpr uint32_t conventional_end = 0xA0000;
inline constexpr uint16_t code_segment = 0x0800;    // the program's code: routines for far calls
inline constexpr uint16_t code_first_offset = 0x0100;
inline constexpr uint16_t code_slot_size = 0x10;
inline constexpr uint16_t data_segment = 0x1800;    // DS and ES of an interrupt call without segments
inline constexpr uint16_t heap_first_segment = 0x2800;  // free conventional memory up to 9FFFFh
inline constexpr uint16_t colour_video_segment = 0xB800;
inline constexpr uint16_t mono_video_segment = 0xB000;
inline constexpr uint32_t restart_entry = 0xFFFF0;  // FFFF:0000
}  // namespace layout

// One DOS file handle: free, a host file, or a device.
inline constexpr size_t dos_max_handles = 20;  // per program, as DOS's FILES default
struct DosHandle {
    bool open = false;
    DosDevice device = DosDevice::none;  // none: a host file
    int fd = -1;                         // the host file
    uint8_t access = 0;                  // 0 read, 1 write, 2 both
    bool kit = false;                    // held by the kit's open or fopen, which owns fd
};

// One printer port and what it is connected to.
struct PrinterPort {
    PrinterSetting setting;
    std::unique_ptr<PrinterLink> link;  // made on first use
    // The last byte waited the whole printer time-out and was not taken:
    // until the printer takes one again, a byte times out at once, as the
    // status bits of a printer that stays busy said on the PC.
    bool timed_out = false;
};

class TimerTick;

struct Machine {
    PcSettings settings;
    // The 1 MiB and its wrap-around mirror, page-aligned, so bulk moves may
    // take whole aligned words and a C program's far pointers point into it.
    // Declared before the host, so it outlives a host thread that copies it.
    // Reached through memory_access.h only.
    MemoryMap memory;
    std::unique_ptr<Host> host;

    // Video adapter.
    bool mono_adapter = false;  // mode 7 at B000h
    int cols = 80;
    int rows = 25;
    int stride = 80;            // cells per row in video memory: 40 in modes 0 and 1
    bool wide = false;          // a 40-column mode (0 or 1)
    int text_cols = 80;         // the monitor's widest text: 80, or fewer on a narrow terminal
    int text_rows = 25;         // the rows a mode set gives: 25, or fewer on a short terminal
    int scan_lines = 400;       // the next mode set's vertical resolution (int 10h 12h BL = 30h)
    // The geometry above for a host's drawing thread (TextGeometry::packed),
    // stored at every mode set and font load.
    std::atomic<uint32_t> geometry{TextGeometry{}.packed()};

    // DOS console input: the scan code of an extended key whose 00h has been delivered.
    int dos_pending_scan = -1;

    // DOS's drives (dos_file_names.h): the current drive (0 = A:), each
    // drive's current directory as the parts below its root (the host's
    // spelling), and the host folder that is drive C: without a setting.
    uint8_t dos_drive = 2;
    std::array<std::vector<std::string>, 26> dos_directories{};
    std::string dos_start_folder;
    // Searches of find first / find next: what each found, and the next to give.
    struct DosSearch {
        DosSearchId id = 0;
        std::vector<DosFound> entries;
        size_t next = 0;
    };
    std::deque<DosSearch> dos_searches;
    DosSearchId dos_next_search = 1;
    // DOS's file handles (dos_files.cpp): 0-4 are the standard devices;
    // QUORVEX_FILES of them (20 by default), set at boot.
    std::vector<DosHandle> dos_handles = std::vector<DosHandle>(dos_max_handles);
    FarPtr dos_dta{0, 0};  // the disk transfer area of find first / find next
    std::string dos_console_line;  // what a read of CON has typed and not yet given out

    // Interval timer channel 2 and the speaker gate.
    uint16_t timer_divisor = 1331;  // what the BIOS leaves for its beep (about 896 Hz)
    uint8_t timer_access = 3;       // 1 low byte, 2 high byte, 3 low then high
    bool timer_high_next = false;   // low/high mode: the next write is the high byte
    uint8_t port61 = 0;
    bool speaker_on = false;
    double speaker_hz = 0;
    // The console's bell: sounding until the host clock reaches the off time.
    bool console_beep_on = false;
    int64_t console_beep_off_ms = 0;

    std::array<PrinterPort, 3> printers{};

    // The clock: what int 1Ah function 01h moved it by against the host's
    // clock, the local day of the last reading (for the midnight flag) and
    // the reading at boot, from which the ticks since the start count.
    int64_t clock_offset_ms = 0;
    int64_t clock_last_day = 0;
    bool clock_read_once = false;
    int64_t clock_boot_ms = 0;

    // Heap: free and handed-out blocks, start paragraph -> length in paragraphs.
    // Kept here, outside the PC's memory, so no program write can corrupt them.
    std::map<uint32_t, uint32_t> heap_free;
    std::map<uint32_t, uint32_t> heap_used;
    // A list entry pc_free took out of heap_free, kept for the next pc_alloc
    // that needs one, so opening and closing a window allocates no host memory.
    std::map<uint32_t, uint32_t>::node_type heap_spare;

    std::unique_ptr<MouseDriver> mouse;
    // The timer's interrupt, on a host that runs on the real clock.
    std::unique_ptr<TimerTick> timer_tick;

    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
};

// The running machine, or null before the first boot. Read through machine().
extern Machine* current_machine;

// Boots the machine from the environment and returns it. The cold path of machine().
Machine& machine_first_use();

// The running machine; boots it from the environment on first use.
inline Machine& machine() {
    Machine* m = current_machine;
    if (m != nullptr) [[likely]] return *m;
    return machine_first_use();
}


// The machine when it has booted, else nullptr (never boots it). Caller holds pc_lock().
Machine* machine_if_booted();

// Held by the program's thread for the whole of every PC service
// (interrupts, interrupt points, the clock, ports, far calls, booting and
// the end); recursive, since event routines call the PC again. Other
// threads take it only with try_lock, so they never hold up the program.
// Plain memory access (pc_peekb, pc_pokeb ...) does not take it.
// (PcLock: pc_lock.h)
PcLock& pc_lock();

// Entering the PC from the program: holds pc_lock() and, with pump (the
// services that use the screen or the cursor), moves console output that is
// pending onto the screen first, so the service sees the cursor where the
// program's printf left it. Reading the console's pipe costs a system call,
// so the other services only take the lock.
// Entering and leaving also bring the copy of the BIOS data area that far
// constants at 0040h read (far_views.h) in step with the PC.
class PcEntry {
public:
    explicit PcEntry(bool pump = true);
    ~PcEntry();
    PcEntry(const PcEntry&) = delete;
    PcEntry& operator=(const PcEntry&) = delete;

private:
    std::lock_guard<PcLock> hold_;
};

// Whether this thread is inside the PC now (holds a PcEntry).
bool pc_entered_on_this_thread();

// A service waits for input: host->wait_for_input, with the PC lock let go
// for the wait when the host waits in real time (the terminal), so that
// another thread's output reaches the screen and its calls go on meanwhile.
// Only the holds of PcEntry are let go (and taken again after).
void host_wait_for_input(const char* what, int64_t deadline_ms);

// A poll of the program that found nothing: host->idle (which may rest),
// then the timer's count brought up to date, as the timer's own thread
// would (that thread sleeps while the program polls). Caller holds the PC
// lock; `what` names the poll.
void host_idle(const char* what);

// A line of the console as DOS reads handle 0: typed with echo at the
// cursor, Backspace takes back a character (a control character shows as ^
// and its letter, two cells), at most `room` characters (more ring the
// bell), Enter ends it and is echoed as CR LF. Extended keys are ignored.
// Returns the characters without the Enter. Caller holds the PC lock;
// `what` names the wait.
std::string dos_console_line(size_t room, const char* what);

// Moves what the program wrote to fds 1 and 2 and has not reached the
// screen yet onto the PC's screen (while the console holds them). Callable
// from any thread: it does nothing and returns false when the program's
// thread is inside the PC at the moment. Returns whether the screen changed.
// Under the lock it writes video memory and the cursor in the BIOS data
// area, and for a BEL (or a bell that has sounded long enough) calls the
// host's speaker() and clock_ms() from the calling thread.
bool console_pump();

// An interrupt point: presents the screen (flush when the program is about to
// block) and takes the input that has arrived, until a key went into the
// keyboard buffer or a mouse event routine ran.
void interrupt_point(bool flush);

// The mouse driver's interrupt point, where a program polls int 33h: takes
// the input that has arrived up to the first change of the buttons, so a
// press and a release that arrive together are seen one poll apart. When
// nothing arrived the host is told the program polls (headless: its waits
// pass as for a keyboard poll).
void mouse_input_point();

// A key stroke arrives from the host (scan code << 8 | character): the
// keyboard's IRQ 1 raises int 09h for its make and break codes (port 60h),
// and the BIOS's handler puts it into the buffer (a full buffer drops it).
void keyboard_key_arrived(uint16_t key);

// A service reports carry: cflag and bit 0 of the flags word.
inline void set_carry(Regs& r, bool carry) {
    r.x.cflag = carry ? 1 : 0;
    r.x.flags = uint16_t(carry ? (r.x.flags | PC_FLAG_CARRY) : (r.x.flags & ~PC_FLAG_CARRY));
}

// Each room installs its services in the vector table at boot
// (vector_table.h; platform/pc_rooms.cpp calls them in order).
void install_bios_video();      // int 10h
void install_bios_disk();       // int 13h
void install_bios_system();     // int 15h
void install_bios_keyboard();   // int 16h, and the keyboard's IRQ 1 (int 09h)
void install_bios_printer();    // int 17h
void install_bios_clock();      // int 1Ah, the timer's IRQ 0 (int 08h) and its 1Ch
void install_dos();             // int 21h, 1Bh, 22h-24h
void install_mouse_driver();    // int 33h, when a mouse driver is loaded

// One reading of the PC's clock: the host's clock moved by what int 1Ah
// function 01h set, as local calendar time and as timer ticks.
struct ClockReading {
    int64_t ms = 0;                 // milliseconds since 1 January 1970 UTC
    std::tm local{};                // the local date and time (all 0 when it cannot be converted)
    int64_t day = 0;                // the local date as days since 1 January 1970
    int64_t ms_since_midnight = 0;  // local time of day
    uint32_t ticks = 0;             // timer ticks since local midnight, 1193182 / 65536 a second
};
// Timer ticks in a day: the count at 0040:006Ch wraps to 0 here.
inline constexpr uint32_t ticks_per_day = 0x1800B0;
// Reads the clock (the host's clock_ms once) and keeps the BIOS data area
// in step: the tick count at 0040:006Ch, and the midnight flag at 0040:0070h
// set when the local date moved on since the last reading.
ClockReading clock_read(Machine& m);
// The same for a host clock reading `host_ms` the caller already has.
ClockReading clock_read_at(Machine& m, int64_t host_ms);
// The clock reading of `ms` (milliseconds since 1970 on the PC's clock)
// without touching the machine.
ClockReading clock_reading_at(int64_t ms);
// Sets the time of day so that the tick count reads `ticks` now (int 1Ah
// function 01h); the date and time services follow.
void clock_set_ticks(Machine& m, uint32_t ticks);
// The start of the tick count that clock() reports: a reading at boot.
void clock_boot(Machine& m);
// The program waits `ms` milliseconds on the host's clock without using the
// processor; input that arrives meanwhile is taken in (every round is an
// interrupt point) and mouse event routines run. `what` names the wait.
void timed_wait(Machine& m, int64_t ms, const char* what);
// The same for `us` microseconds: on a real-time host it ends within a
// fraction of a millisecond after its time, never before; on the virtual
// clock at the next whole millisecond.
void timed_wait_us(Machine& m, int64_t us, const char* what);

// Setting up and tearing down the devices at boot and at the end.
void memory_boot(Machine& m);
void video_boot(Machine& m);
void keyboard_boot(Machine& m);
void heap_boot(Machine& m);
void code_boot(Machine& m);
// Ends every printer port's link: what is queued gets the printer time-out
// to arrive and a command as long to finish; faults and losses go to
// standard error (see PrinterLink::end).
void printers_close(Machine& m);

// Sends the `n` bytes at `data` to printer port `port` (0-2) as that many
// interrupt 17h function 00h calls would, in blocks where the port takes
// them. Stops at the first byte not taken; returns how many were taken and
// leaves in `status` the status of the last call (as AH).
size_t printer_write(Machine& m, int port, const uint8_t* data, size_t n, uint8_t& status);

// The keyboard buffer in the BIOS data area. Returns false when full (the key is dropped).
bool keyboard_buffer_put(uint16_t key);
// Takes the next key out of the buffer; false when it is empty.
bool keyboard_buffer_take(uint16_t& key);
// Looks at the next key without taking it; false when the buffer is empty.
bool keyboard_buffer_peek(uint16_t& key);
// The next key as functions 00h/01h (and DOS, which reads through them) see
// it, left in the buffer: keys only the extended functions deliver are taken
// out and dropped, keypad Enter and / get their main keys' scan codes, the
// E0h character of a grey key becomes 00h. False when no key is left.
bool keyboard_standard_key(uint16_t& key);

// Video: writes a character at the cursor the way the teletype function does.
void video_teletype(uint8_t ch);
// The same with `colour` for the character in a graphics mode (BL of int 10h 0Eh).
void video_teletype_in(uint8_t ch, uint8_t colour);
