// The mouse driver's software pointer in text mode: one cell of video memory
// drawn through a screen mask and a cursor mask, and the word it covered.
#pragma once

#include <cstdint>

// The word a cell shows while the pointer lies on it: the cell word (character
// in the low byte, attribute in the high byte) ANDed with the screen mask and
// XORed with the cursor mask. The default masks 77FFh / 7700h keep the
// character and invert the colours (07h becomes 70h).
inline constexpr uint16_t pointer_cell_word(uint16_t under, uint16_t screen_mask,
                                            uint16_t cursor_mask) {
    return uint16_t((under & screen_mask) ^ cursor_mask);
}

class TextPointer {
public:
    // Draws the pointer into the cell at seg:off: keeps the word found there
    // and writes pointer_cell_word of it. A pointer drawn elsewhere is taken
    // off first.
    void draw(uint16_t seg, uint16_t off, uint16_t screen_mask, uint16_t cursor_mask);

    // Takes the pointer off the screen: writes the kept word back, unless the
    // program has written the cell since it was drawn (the cell no longer
    // holds the pointer's word), in which case the program's write stands.
    // Does nothing when the pointer is not drawn.
    void erase();

    // The screen was set anew (a mode set cleared it): the pointer is no
    // longer drawn and nothing is written back.
    void forget() { drawn_ = false; }

    // True while the pointer is drawn somewhere.
    bool drawn() const { return drawn_; }

private:
    bool drawn_ = false;
    uint16_t seg_ = 0;
    uint16_t off_ = 0;
    uint16_t under_ = 0;  // the cell word before the pointer was drawn
    uint16_t shown_ = 0;  // the word the pointer wrote
};
