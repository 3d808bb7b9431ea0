#include "terminal_size_notice.h"

#include <algorithm>

namespace {

std::string size(int cols, int rows) { return std::to_string(cols) + "x" + std::to_string(rows); }

}  // namespace

std::string smaller_boot_notice(int term_cols, int term_rows) {
    if (term_cols >= 80 && term_rows >= 25) return "";
    return "quorvex: this terminal is " + size(term_cols, term_rows) +
           ", smaller than the PC's 80x25 screen: the PC ran with a " + size(std::min(term_cols, 80), std::min(term_rows, 25)) +
           " screen, and a program made for 80x25 may have lost what lies beyond; enlarge the terminal to at "
           "least 80x25\n";
}

std::string cut_screen_notice(int term_cols, int term_rows, int screen_cols, int screen_rows) {
    if (term_cols >= screen_cols && term_rows >= screen_rows) return "";
    return "quorvex: the terminal became " + size(term_cols, term_rows) + ", smaller than the PC's " +
           size(screen_cols, screen_rows) + " screen: what lay beyond it was not shown while it was smaller\n";
}
