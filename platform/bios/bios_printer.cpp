// Printer BIOS, interrupt 17h: LPT1-LPT3 (DX = 0-2) as the settings connect
// them, to nothing, a file or a command's standard input. The bytes reach
// the file or command through the port's link (printer_link.h), which never
// blocks; the BIOS answers in AH only with the port's status:
//   01h  not attached (time-out), also for DX above 2
//   90h  the byte was taken (not busy, selected)
//   10h  the byte was taken and the port is busy: its queue is full
//   51h  time-out: the port stayed busy for the whole printer time-out and
//        the byte was not taken (busy, selected, acknowledge)
//   41h  the printer is off: a FIFO or device without a reader (time-out,
//        not selected, acknowledge); the byte was not taken
//   48h  I/O error: the file cannot be opened or written, the command cannot
//        start, exited with a non-zero status or stopped reading; the byte
//        was not taken
// A status that drops a byte carries the acknowledge bit, so both of the
// library's line printing routines report it instead of going on.
#include <algorithm>

#include "dos_console_output.h"
#include "machine.h"
#include "vector_table.h"

namespace {

constexpr uint8_t status_timeout = 0x01;
constexpr uint8_t status_ready = 0x90;
constexpr uint8_t status_busy = 0x10;
constexpr uint8_t status_busy_timeout = 0x51;
constexpr uint8_t status_off = 0x41;
constexpr uint8_t status_io_error = 0x48;

bool attached(const PrinterPort& p) { return p.setting.kind != PrinterSetting::Kind::none; }

PrinterLink& link_of(PrinterPort& p, int port) {
    if (!p.link) p.link = std::make_unique<PrinterLink>(port, p.setting);
    return *p.link;
}

uint8_t status_of(PrinterLink::State s) {
    switch (s) {
    case PrinterLink::State::ready: return status_ready;
    case PrinterLink::State::full: return status_busy;
    case PrinterLink::State::off: return status_off;
    case PrinterLink::State::failed: return status_io_error;
    }
    return status_io_error;
}

// Sends one byte, waiting while the port is busy for up to the printer
// time-out on the PC's clock (the host's clock: real time on a terminal, the
// virtual clock headless, which runs on by a millisecond a reading while the
// wait gives the writer a real millisecond each time). After a time-out the
// port answers time-out at once until it takes a byte again, so a printer
// that stopped reading costs the program one time-out, not one a byte.
uint8_t send(Machine& m, PrinterPort& p, PrinterLink& link, uint8_t byte) {
    PrinterLink::State s = link.open();
    if (s == PrinterLink::State::off || s == PrinterLink::State::failed) {
        link.count_refused(1);
        return status_of(s);
    }
    if (link.offer(byte)) {
        p.timed_out = false;
        return status_of(link.state());
    }
    if (p.timed_out) {
        link.count_refused(1);
        return status_busy_timeout;
    }
    const int64_t deadline = m.host->clock_ms() + m.settings.printer_timeout_ms;
    for (;;) {
        s = link.state();
        if (s == PrinterLink::State::failed) {
            link.count_refused(1);
            return status_io_error;
        }
        if (s == PrinterLink::State::ready && link.offer(byte)) return status_of(link.state());
        const int64_t now = m.host->clock_ms();
        if (now >= deadline) {
            p.timed_out = true;
            link.count_refused(1);
            return status_busy_timeout;
        }
        link.wait_for_change(int(std::min<int64_t>(deadline - now, 1)));
    }
}

uint8_t print_byte(Machine& m, int port, uint8_t byte) {
    if (port < 0 || port > 2) return status_timeout;
    std::optional<uint8_t> scripted = m.host->printer_sent(port, byte);
    PrinterPort& p = m.printers[port];
    uint8_t status = attached(p) ? send(m, p, link_of(p, port), byte) : status_timeout;
    return scripted ? *scripted : status;
}

// A status that says the byte was not taken (time-out, I/O error, out of paper).
bool dropped(uint8_t status) { return (status & 0x29) != 0; }

// Function 01h initialises the printer: opens the file or starts the
// command, so a command that cannot start shows before the first byte.
// Function 02h only reads the status.
uint8_t port_status(Machine& m, int port, bool initialise) {
    if (port < 0 || port > 2) return status_timeout;
    PrinterPort& p = m.printers[port];
    uint8_t status = status_timeout;
    if (attached(p)) {
        PrinterLink& link = link_of(p, port);
        status = status_of(initialise ? link.open() : link.state());
    }
    if (auto scripted = m.host->printer_status(port)) return *scripted;
    return status;
}

}  // namespace

void printers_close(Machine& m) {
    for (PrinterPort& p : m.printers) {
        if (p.link) p.link->end(m.settings.printer_timeout_ms);
        p.link.reset();
    }
}

size_t printer_write(Machine& m, int port, const uint8_t* data, size_t n, uint8_t& status) {
    status = status_ready;
    size_t done = 0;
    // A port a test scripts answers byte by byte, as the program sent them.
    const bool scripted = port >= 0 && port <= 2 && m.host->printer_status(port).has_value();
    if (!scripted && port >= 0 && port <= 2 && attached(m.printers[port])) {
        PrinterPort& p = m.printers[port];
        PrinterLink& link = link_of(p, port);
        if (link.open() == PrinterLink::State::ready) {
            // What the port takes at once goes in one block; the byte it has
            // no room for waits as a single byte does.
            done = link.offer_many(data, n);
            for (size_t i = 0; i < done; ++i) m.host->printer_sent(port, data[i]);
            if (done > 0) p.timed_out = false;
        }
    }
    while (done < n) {
        status = print_byte(m, port, data[done]);
        if (dropped(status)) return done;
        ++done;
        if (!scripted && port >= 0 && port <= 2 && m.printers[port].link) {
            const size_t more = m.printers[port].link->offer_many(data + done, n - done);
            for (size_t i = 0; i < more; ++i) m.host->printer_sent(port, data[done + i]);
            done += more;
        }
    }
    return done;
}

static void bios_printer(Regs& r, SegRegs&) {
    Machine& m = machine();
    int port = r.x.dx;
    switch (r.h.ah) {
    case 0x00:  // print the character AL on port DX
        r.h.ah = print_byte(m, port, r.h.al);
        break;
    case 0x01:  // initialise port DX
        r.h.ah = port_status(m, port, true);
        break;
    case 0x02:  // read the status of port DX
        r.h.ah = port_status(m, port, false);
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}

void install_bios_printer() { vector_install(0x17, bios_printer); }
