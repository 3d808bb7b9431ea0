// The machine as a whole: booting (lazily from the environment, or on a
// given host for tests), the interrupt call, interrupt points and the end of
// the program.
#include "machine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>
#include <thread>

#include "bios_data_area.h"
#include "console_transcript.h"
#include "dos_console_input.h"
#include "dos_console_output.h"
#include "dos_files.h"
#include "far_views.h"
#include "host/host_factory.h"
#include "mouse_driver.h"
#include "timer_interrupt.h"
#include "timer_tick.h"
#include "vga_device.h"
#include "vector_table.h"

// A weak definition: a program written for DOS that defines its own
// `union REGS regs;` (many did) links, and its block is then this one.
__attribute__((weak)) Regs regs{};

// Never destroyed at exit: the atexit handler still needs it.
Machine* current_machine = nullptr;

namespace {

bool booting = false;
bool exit_handler_installed = false;

[[noreturn]] void fail_start(const std::string& message) {
    pc_report("quorvex: %s\n", message.c_str());
    std::exit(2);
}

// The program ends: the mouse driver stops calling routines (its pointer
// stays as the program left it), what the program wrote last reaches the
// screen, the host shows the last frame, the real standard output and error
// come back, printers are closed (a printing command gets its end of input
// and is waited for; what it reports goes to the real standard error).
void end_program() {
    Machine* m = current_machine;
    if (!m || !m->host) return;
    if (m->mouse) m->mouse->shutdown();
    // No handler of the program runs once it has ended; DOS takes back
    // 22h-24h, and as the PC ends with it, every vector is the PC's again.
    timer_interrupt_end();
    vectors_restore_dos();
    vectors_restore_all();
    m->timer_tick.reset();
    console_output_pump_locked(*m);
    console_output_end_beep(*m);
    VideoFrame last = current_frame();
    m->host->shutdown(last);
    console_output_release_at_end();
    printers_close(*m);
    // The host could not finish (a screen dump that cannot be written): the
    // run fails even though the program ended normally. Within an exit
    // handler only _exit can still change the status.
    if (int status = m->host->shutdown_status()) {
        std::fflush(nullptr);
        _exit(status);
    }
}

void at_program_exit() {
    // A thread that ends the program while the program's thread waits
    // inside the PC (for a key) does not wait for ever.
    // (Polled: ThreadSanitizer does not follow the timed locks.)
    PcLock& lock = pc_lock();
    bool held = lock.try_lock();
    for (int i = 0; i < 100 && !held; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        held = lock.try_lock();
    }
    end_program();
    if (held) lock.unlock();
}

}  // namespace

Machine::Machine() = default;

Machine::~Machine() {
    timer_tick.reset();  // no tick after this
    // The host may look at video memory on a thread of its own: it stops
    // before the memory goes (memory is destroyed before the host).
    if (host) host->watch_screen(ScreenSource{});
    dos_files_end(*this);
}

PcLock& pc_lock() {
    static PcLock* lock = new PcLock;  // outlives every exit handler
    return *lock;
}

Machine* machine_if_booted() { return booting ? nullptr : current_machine; }

namespace {
thread_local int entries_held = 0;  // the PcEntry holds of this thread
}  // namespace

PcEntry::PcEntry(bool pump) : hold_(pc_lock()) {
    ++entries_held;
    far_views_enter();
    if (pump && current_machine && !booting) console_output_pump_locked(*current_machine);
    // The program calls the PC: the timer's interrupts that came meanwhile
    // reach its handlers now (on the program's thread; nothing otherwise).
    if (entries_held == 1 && current_machine && !booting) timer_interrupt_poll();
}

bool pc_entered_on_this_thread() { return entries_held > 0; }

PcEntry::~PcEntry() {
    far_views_leave();
    --entries_held;
}

void host_idle(const char* what) {
    Machine& m = machine();
    m.host->idle(what);
    if (m.timer_tick) m.timer_tick->program_polled();
}

void host_wait_for_input(const char* what, int64_t deadline_ms) {
    Machine& m = machine();
    if (!m.host->waits_in_real_time()) {
        m.host->wait_for_input(what, deadline_ms);
        return;
    }
    // A program's timer handler runs while the program waits, as on the
    // PC: the wait ends at the next tick (the caller waits again).
    if (timer_interrupt_hooked()) {
        const int64_t next_tick = m.host->clock_ms() + 55;
        if (deadline_ms < 0 || deadline_ms > next_tick) deadline_ms = next_tick;
    }
    PcLock& lock = pc_lock();
    const int held = entries_held;
    for (int i = 0; i < held; ++i) lock.unlock();
    m.host->wait_for_input(what, deadline_ms);
    for (int i = 0; i < held; ++i) lock.lock();
}

void machine_boot(const PcSettings& settings, std::unique_ptr<Host> host) {
    std::lock_guard<PcLock> hold(pc_lock());
    if (current_machine) {
        timer_interrupt_end();
        // The old devices go while the old machine still answers their calls.
        current_machine->mouse.reset();
        printers_close(*current_machine);
        Machine* old = current_machine;
        current_machine = nullptr;
        pcmem::set_memory(nullptr);  // no host thread reads the old memory from here on
        delete old;
    }
    auto* m = new Machine;
    m->settings = settings;
    m->host = std::move(host);
    for (int i = 0; i < 3; ++i) m->printers[i].setting = settings.printers[i];
    current_machine = m;
    booting = true;
    memory_boot(*m);
    vectors_boot();
    video_boot(*m);
    keyboard_boot(*m);
    heap_boot(*m);
    code_boot(*m);
    clock_boot(*m);
    dos_files_boot(*m);
    // The driver is loaded last: it reads the screen layout from the BIOS data area.
    if (settings.mouse != MouseKind::none) m->mouse = std::make_unique<MouseDriver>(settings);
    pc_install_rooms();
    vectors_booted();
    booting = false;
    if (settings.standard_output == StdoutKind::console) {
        try {
            // In a terminal a redirected standard output or error stays with
            // its file; headless, the screen is the only console there is.
            console_output_start(m->host->waits_in_real_time());
            console_input_start();
        } catch (const std::exception& e) {
            fail_start(e.what());
        }
        // Headless, the run's log shows what the screen shows.
        if (settings.transcript && m->host->unwatched())
            console_transcript_start(console_real_fd(1));
    } else {
        console_output_release();
    }
    ScreenSource screen;
    screen.memory = m->memory.data();
    screen.geometry = &m->geometry;
    // What the program wrote to standard output goes onto the PC's screen
    // before the host looks at it, also while the program computes.
    screen.before_frame = [] { console_pump(); };
    screen.graphics_now = vga_graphics_snapshot;
    m->host->watch_screen(screen);
    // On the real clock the BIOS counts the timer's ticks also while the
    // program computes; headless, the clock moves only as the program waits.
    if (m->host->waits_in_real_time()) m->timer_tick = std::make_unique<TimerTick>(*m);
    if (!exit_handler_installed) {
        std::atexit(at_program_exit);
        exit_handler_installed = true;
    }
}

Machine& machine_first_use() {
    if (current_machine) return *current_machine;
    if (booting) std::abort();  // a device used the machine before it existed
    PcSettings settings;
    try {
        settings = settings_from_environment();
    } catch (const SettingsError& e) {
        fail_start(e.what());
    }
    machine_boot(settings, host_from_settings(settings));
    return *current_machine;
}

VideoFrame current_frame() {
    Machine& m = machine();
    VideoFrame f;
    uint32_t base = uint32_t(m.mono_adapter ? layout::mono_video_segment
                                            : layout::colour_video_segment) << 4;
    uint16_t page_start = pc_peekw(bda::segment, bda::video_page_start);
    // Handed out as a pointer for the program's thread (see machine.h).
    const uint8_t* memory = pcmem::base();
    f.cells = memory + ((base + page_start) & pcmem::address_mask);
    if (base + page_start + uint32_t(m.stride * m.rows * 2) > layout::memory_size) f.cells = memory + base;
    f.cols = m.cols;
    f.rows = m.rows;
    f.stride = m.stride;
    f.wide = m.wide;
    uint16_t cursor = pc_peekw(bda::segment, bda::cursor_pos);
    f.cursor_col = cursor & 0xFF;
    f.cursor_row = cursor >> 8;
    f.cursor_start = pc_peekb(bda::segment, bda::cursor_start_line);
    f.cursor_end = pc_peekb(bda::segment, bda::cursor_end_line);
    f.mono = m.mono_adapter;
    f.blink = pc_peekb(bda::segment, bda::crt_mode_select) & bda::crt_blink_bit;
    f.graphics = vga_program_frame();
    return f;
}

namespace {

// Takes the input that has arrived: every change of the modifiers and of
// the mouse, until a key went into the keyboard buffer or a mouse event
// routine ran, or (with one_button_change) the mouse's buttons changed.
// Returns whether anything arrived.
bool take_input(Machine& m, bool one_button_change) {
    InputEvent ev;
    bool delivered = false;
    while (m.host->next_event(ev)) {
        delivered = true;
        if (ev.kind == InputEvent::Kind::key) {
            // The keys held with it; the lock bits stay the BIOS's own.
            const FarPtr shift{bda::segment, bda::shift_state};
            pcmem::write_byte(shift, uint8_t((pcmem::read_byte(shift) & 0xF0) | (ev.shift & 0x0F)));
            keyboard_key_arrived(uint16_t(ev.scan << 8 | ev.ch));
            break;
        }
        if (ev.kind == InputEvent::Kind::shift) {
            // The host reports the modifier keys themselves: the bytes
            // follow them, as far as the host knows them.
            auto merge = [](uint16_t off, uint8_t keep, uint8_t value) {
                const FarPtr at{bda::segment, off};
                pcmem::write_byte(at, uint8_t((pcmem::read_byte(at) & keep) | (value & ~keep)));
            };
            merge(bda::shift_state, uint8_t(~ev.shift_known), ev.shift);
            merge(bda::shift_state2, uint8_t(~ev.shift2_known), ev.shift2);
            merge(bda::kbd_status3, 0xF3, ev.shift3);
            // The keyboard's lights follow the lock states.
            const uint8_t locks = pcmem::read_byte(FarPtr{bda::segment, bda::shift_state});
            merge(bda::kbd_leds, 0xF8, uint8_t((locks >> 4) & 7));
            continue;
        }
        if (!m.mouse) continue;
        const uint8_t before = m.mouse->buttons();
        if (m.mouse->host_update(ev.col, ev.row, ev.buttons, ev.picture_x, ev.picture_y)) break;
        if (one_button_change && m.mouse->buttons() != before) break;
    }
    return delivered;
}

}  // namespace

// Interrupt points since boot, and their count at the last mouse poll.
uint64_t input_points = 0;
uint64_t input_points_at_mouse_poll = 0;

void interrupt_point(bool flush) {
    Machine& m = machine();
    PcEntry entry;  // before the events: a checkpoint sees what was printed
    ++input_points;
    // One change of the buttons a round, so a program that polls sees a
    // press and its release apart.
    const bool delivered = take_input(m, true);
    // Presented after the events, so what they changed (the pointer moved, a
    // routine drew and closed its window, printed) is on the screen before the
    // service goes on to wait.
    if (delivered) console_output_pump_locked(m);
    m.host->present(current_frame(), flush);
    // The ticks that came while the program waited inside the PC.
    timer_interrupt_poll();
}

void mouse_input_point() {
    Machine& m = machine();
    PcEntry entry;
    // A program that also polls the keyboard (or runs in a mouse event
    // routine) takes its input there, one change a round: the mouse poll
    // between takes none, so each change is seen once and where it was.
    const bool others_took = input_points != input_points_at_mouse_poll;
    input_points_at_mouse_poll = input_points;
    if (others_took || !m.mouse || m.mouse->routine_running()) return;
    if (take_input(m, true)) {
        console_output_pump_locked(m);
        m.host->present(current_frame(), false);
    } else {
        host_idle("the mouse (int 33h)");
    }
}

namespace {

// Video and DOS share the cursor with the console; the keyboard waits and
// polls are interrupt points, which pump themselves.
bool uses_the_console(int number) { return number == 0x10 || number == 0x21; }

}  // namespace

uint16_t pc_int86(int number, const Regs* in, Regs* out) {
    machine();
    PcEntry entry(uses_the_console(number));
    SegRegs seg{layout::data_segment, layout::code_segment, layout::data_segment,
                layout::data_segment};
    Regs cpu = *in;
    vector_raise(uint8_t(number), cpu, seg);
    *out = cpu;
    return out->x.ax;
}

uint16_t pc_int86x(int number, const Regs* in, Regs* out, SegRegs* seg) {
    machine();
    PcEntry entry(uses_the_console(number));
    SegRegs cpu_seg = *seg;
    Regs cpu = *in;
    vector_raise(uint8_t(number), cpu, cpu_seg);
    *out = cpu;
    seg->es = cpu_seg.es;
    seg->ds = cpu_seg.ds;
    return out->x.ax;
}
