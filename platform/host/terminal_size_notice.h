// What the terminal host says, once, when the terminal is smaller than the
// PC's screen: never a silent cut.
#pragma once

#include <string>

// The notice for a PC that booted with the terminal's smaller size
// (term_cols x term_rows) in place of its usual 80 x 25; empty when the
// terminal is at least that large.
std::string smaller_boot_notice(int term_cols, int term_rows);

// The notice for a terminal that became smaller than the PC's screen while
// the program ran, so that the cells beyond it were not shown; empty when
// it holds the screen.
std::string cut_screen_notice(int term_cols, int term_rows, int screen_cols, int screen_rows);
