// I/O ports: channel 2 of the interval timer (42h data, 43h command), the
// speaker gate in port 61h, the keyboard's code at 60h and the interrupt
// controller at 20h and 21h. The speaker sounds at 1193182 / divisor Hz while
// bits 0 (gate) and 1 (speaker data) of port 61h are both set.
#include <cmath>

#include "interrupt_controller.h"
#include "keyboard_controller.h"
#include "machine.h"
#include "vga_device.h"

namespace {

constexpr double timer_clock_hz = 1193182.0;

// Tells the host whenever the speaker turns on or off or changes pitch.
void update_speaker(Machine& m) {
    bool on = (m.port61 & 3) == 3;
    double hz = timer_clock_hz / (m.timer_divisor ? m.timer_divisor : 65536);
    // Compared within a hair: on i386 the new pitch is worked out in the
    // x87's wider registers, the kept one was rounded to a double.
    if (on == m.speaker_on && (!on || std::fabs(hz - m.speaker_hz) < 1e-6)) return;
    m.speaker_on = on;
    m.speaker_hz = on ? hz : 0;
    m.host->speaker(on, hz);
}

}  // namespace

uint8_t pc_inportb(uint16_t port) {
    Machine& m = machine();
    std::lock_guard<PcLock> hold(pc_lock());
    switch (port) {
    case 0x42: {  // the count, low then high byte; the count is shown as the divisor
        uint8_t v = m.timer_high_next ? uint8_t(m.timer_divisor >> 8) : uint8_t(m.timer_divisor);
        if (m.timer_access == 3) m.timer_high_next = !m.timer_high_next;
        return v;
    }
    case 0x61:
        return m.port61;
    case 0x60:  // the keyboard's last code
        return keyboard_data_port();
    case 0x21:  // the interrupt controller's mask
        return pic_mask();
    default:
        if (vga_port_handles(port)) return vga_port_in(m, port);
        return 0xFF;
    }
}

void pc_outportb(uint16_t port, uint8_t value) {
    Machine& m = machine();
    std::lock_guard<PcLock> hold(pc_lock());
    switch (port) {
    case 0x43: {  // command: bits 7-6 channel, 5-4 access (1 low, 2 high, 3 low then high)
        if ((value >> 6) != 2) return;  // channels 0 and 1 drive no device here
        uint8_t access = (value >> 4) & 3;
        if (access == 0) return;  // counter latch
        m.timer_access = access;
        m.timer_high_next = access == 2;
        break;
    }
    case 0x42:
        if (m.timer_high_next) {
            m.timer_divisor = uint16_t((m.timer_divisor & 0x00FF) | (value << 8));
            if (m.timer_access == 3) m.timer_high_next = false;
            update_speaker(m);
        } else {
            m.timer_divisor = uint16_t((m.timer_divisor & 0xFF00) | value);
            if (m.timer_access == 3) m.timer_high_next = true;
            else update_speaker(m);
        }
        break;
    case 0x61:
        m.port61 = value;
        update_speaker(m);
        break;
    case 0x20:
        pic_command(value);
        break;
    case 0x21:
        pic_set_mask(value);
        break;
    default:
        if (vga_port_handles(port)) vga_port_out(m, port, value);
        break;
    }
}
