#include "mouse_text_pointer.h"

#include "memory_access.h"

void TextPointer::draw(uint16_t seg, uint16_t off, uint16_t screen_mask, uint16_t cursor_mask) {
    erase();
    seg_ = seg;
    off_ = off;
    under_ = pcmem::read_word(FarPtr{seg, off});
    shown_ = pointer_cell_word(under_, screen_mask, cursor_mask);
    pcmem::write_word(FarPtr{seg, off}, shown_);
    drawn_ = true;
}

void TextPointer::erase() {
    if (!drawn_) return;
    drawn_ = false;
    // A program that writes video memory without hiding the pointer first
    // has put its own word here; the kept word is stale then.
    if (pcmem::read_word(FarPtr{seg_, off_}) == shown_) pcmem::write_word(FarPtr{seg_, off_}, under_);
}
