// The 16 PC colours by name, for C and C++: the values the library's fg
// and bg parameters and colour variables take (0-7 as background, 0-15 as
// foreground; an attribute byte is fg + 16 * bg). Named COLOUR_* so that
// they live beside the DOS kit's <conio.h>, whose BLACK...WHITE have the
// same values.
#pragma once

// A PC colour, 0-15.
enum quorvex_colour {
    COLOUR_BLACK = 0,          // 0
    COLOUR_BLUE = 1,           // 1
    COLOUR_GREEN = 2,          // 2
    COLOUR_CYAN = 3,           // 3
    COLOUR_RED = 4,            // 4
    COLOUR_MAGENTA = 5,        // 5
    COLOUR_BROWN = 6,          // 6 (dark yellow on most terminals)
    COLOUR_LIGHTGRAY = 7,      // 7
    COLOUR_DARKGRAY = 8,       // 8, foreground only
    COLOUR_LIGHTBLUE = 9,      // 9, foreground only
    COLOUR_LIGHTGREEN = 10,    // 10, foreground only
    COLOUR_LIGHTCYAN = 11,     // 11, foreground only
    COLOUR_LIGHTRED = 12,      // 12, foreground only
    COLOUR_LIGHTMAGENTA = 13,  // 13, foreground only
    COLOUR_YELLOW = 14,        // 14, foreground only
    COLOUR_WHITE = 15          // 15, foreground only
};
