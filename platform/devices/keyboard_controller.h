// The keyboard controller: the scan code of the last key to go down or up
// at port 60h, and IRQ 1 (int 09h) raised for each.
#pragma once

#include <cstdint>

// The byte at port 60h: the last make or break code (or E0h prefix) sent.
uint8_t keyboard_data_port();

// The key stroke whose codes the controller sends now (scan << 8 | char as
// the host gave it), for the BIOS's int 09h handler: true, with the key,
// while its make code is at port 60h.
bool keyboard_make_pending(uint16_t& key);

// The keyboard's own (set 1) make code of a key the BIOS reports as
// (scan << 8 | char): F11, Shift+F1 or Ctrl+Left come from the key's one
// code (57h, 3Bh, 4Bh); whether the key sends an E0h prefix first goes to
// *grey. Ctrl+Break (0000h) is the Pause key's E0h 46h.
uint8_t keyboard_make_code(uint16_t key, bool* grey);

