// The resident mouse driver behind interrupt 33h, as a device of the PC.
#pragma once

#include <cstdint>

#include "pc.h"
#include "settings.h"

class MouseDriver {
public:
    // Loads the driver for the mouse in settings (kind, version, type and
    // interrupt line). The BIOS data area must be set up: the driver starts
    // as a reset leaves it (pointer hidden and centred, whole screen, no
    // routine). With MouseKind::none it answers nothing and draws nothing.
    explicit MouseDriver(const PcSettings& settings);

    // Interrupt 33h with the CPU registers in r and the segment registers in
    // s (ES:DX carries the event routine of functions 0Ch and 14h, and the
    // state buffer of 16h and 17h; 14h and 1Fh answer in ES). Functions
    // 00h-0Fh, 10h, 13h-17h, 1Ah, 1Bh, 1Dh-21h, 24h, 26h and 2Ah answer as a
    // Microsoft driver of version 6 and later; the others leave r as it was.
    void service(Regs& r, SegRegs& s);

    // The host reports the mouse at the 0-based text cell (col, row) with
    // these buttons (bit 0 left, 1 right, 2 middle). Moves the pointer
    // (clamped to the ranges) and, when the change is an event in the
    // installed mask and no routine is running, far-calls the routine with
    // the program's register block saved around the call. Returns true when
    // a routine was called. Called only at the PC's interrupt points. In a
    // graphics mode the point (picture_x, picture_y) of the screen's picture
    // (vga_text_renderer's pixels), where the host gives one (not -1), is
    // where the mouse is; else the text cell's first pixel.
    bool host_update(int col, int row, uint8_t buttons, int picture_x = -1, int picture_y = -1);

    // The buttons as the driver last took them (bit 0 left, 1 right, 2 middle).
    uint8_t buttons() const;
    // True while the driver's far call of the event routine is under way.
    bool routine_running() const;

    // The program ends: no routine will be called any more and the host's
    // mouse reports are ignored. The pointer stays where the program left it,
    // shown or hidden, as a resident driver keeps it after a DOS program ends.
    void shutdown();

    struct State;
    ~MouseDriver();
    MouseDriver(const MouseDriver&) = delete;
    MouseDriver& operator=(const MouseDriver&) = delete;

private:
    State* state_;
};
