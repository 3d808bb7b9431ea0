// What Microsoft C's graph.h keeps between calls beside the BGI's drawing
// state (kit/bgi/bgi_state.h, which its graphics functions draw with): the
// mode the program started in, the text window, the text position and
// colours, wrapping and the cursor.
#pragma once

#include <cstdint>

#include "graph.h"

struct GraphText {
    int startup_mode = -1;                    // the BIOS mode before the first _setvideomode
    int row1 = 1, col1 = 1, row2 = 25, col2 = 80;  // the text window, screen rows and columns from 1
    int row = 1, col = 1;                     // the text position in the window, from 1
    short colour = 7;                         // _settextcolor's index (16-31 blink in text modes)
    long background = 0;                      // _setbkcolor's value in a text mode (0-7)
    bool wrap = true;                         // _wrapon
    bool cursor = true;                       // _displaycursor
    bool fresh = true;                        // the window is still the screen's (set from the BIOS on first use)
};

extern GraphText graph_text;

// The text window from the BIOS's screen when nothing set it yet.
void graph_text_start();

// Resets the text state for a mode just set (window, position, colours).
void graph_text_reset();

// The screen's text columns and rows now (the BIOS data area).
int graph_columns();
int graph_rows();

// Whether the current BIOS mode is a graphics mode.
bool graph_in_graphics();

// The page text output writes on (int 10h's BH).
short graph_text_page();
