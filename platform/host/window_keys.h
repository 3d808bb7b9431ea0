// The PC keyboard under the window host: the scan code and character the
// BIOS stores for each key of a US 101/102-key keyboard, found by the key's
// position (SDL's scancode, which is the USB usage number) and the shift
// state, so that every key the PC knows arrives as the PC delivered it,
// also those no terminal can tell apart (Ctrl+Tab, Ctrl+Enter, keypad Enter
// and /, Ctrl+Backspace, Ctrl+Print Screen, the grey cursor keys).
#pragma once

#include <cstdint>
#include <optional>

#include "keymap.h"

// The modifiers and lock states a key is pressed with.
struct KeyShifts {
    bool shift = false;  // either Shift
    bool ctrl = false;   // either Ctrl
    bool alt = false;    // either Alt
    bool caps = false;   // Caps Lock on
    bool num = false;    // Num Lock on
};

// The code the BIOS stores for the key at `scancode` (an SDL_Scancode) with
// these shifts: character 00h for extended keys, E0h for the grey keys,
// F0h for the Alt combinations only an enhanced keyboard makes (int 16h
// functions 10h/11h give them with 00h). Nothing for the modifier and lock
// keys, a key the PC has no code for with these shifts, and the keypad's
// digits and the keypad's 5 with Alt held (they make up a character by its
// number: see keypad_digit).
std::optional<PcKey> pc_key_for(int scancode, const KeyShifts& shifts);

// The digit 0-9 of a keypad digit key (whatever Num Lock is), or -1.
int keypad_digit(int scancode);
