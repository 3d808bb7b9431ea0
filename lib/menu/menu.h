// Menus: the menu bar on row 1 with a pull-down under each title, the menu
// loop, the vertical selection list and (2.10) the mouse bridge that turns
// clicks into keys.
//
// menu_bar_setup, menu_run and menu_list take a list of strings ended by a
// null pointer, as in C: menu_run("Neu", "Laden", MENU_NEXT, "Info", NULL).
// Every argument but the last must be a string and the last must be NULL or
// nullptr; in C++ anything else does not compile. In C they are plain
// variadic functions, as they were in C: the list is not checked.
//
// The menu colours menu_bar_fg/bg, menu_sel_fg/bg and menu_pull_fg/bg all
// start at 0, black on black, and the library never sets them: a program
// sets them before its first menu_run, or the pull-downs and the highlight
// are black on black. menu_bar_setup draws the bar in its own fg and bg and
// leaves them alone; set menu_bar_fg and menu_bar_bg to the same colours.
// For example: menu_bar_fg = COLOUR_BLACK, menu_bar_bg = COLOUR_LIGHTGRAY,
// menu_sel_fg = COLOUR_WHITE, menu_sel_bg = COLOUR_RED, menu_pull_fg =
// COLOUR_BLACK, menu_pull_bg = COLOUR_CYAN.
#pragma once

#ifdef __cplusplus
#include <cstdint>
#else
#include <stdint.h>
#endif
#ifdef __cplusplus
#include <type_traits>
#endif

#include "release.h"

// The marker between the item groups of two bar titles: FEh "NEXT" FEh.
#define MENU_NEXT "\xFENEXT\xFE"

// --- Menu state (one menu bar per program). ---
extern int16_t menu_bar_col[21];     // first column of each title; 0 after the last
extern int16_t menu_bar_len[20];     // length of each title
extern const char* menu_items[101];  // all pull-down items, groups split by MENU_NEXT, null-ended
extern int16_t menu_cur;             // current bar entry, 0-based
extern int16_t menu_last;            // last bar entry; 0 also means "not set up"
extern int16_t menu_saved;           // bar entry where the next menu_run starts
extern uint8_t menu_open;            // 1 while a pull-down window is open
extern uint8_t menu_pull_width;      // longest item of the last opened pull-down
extern int16_t menu_item;            // highlighted item of the pull-down, 1-based
extern int16_t menu_item_count;      // items of the last opened pull-down
extern uint8_t menu_mouse_state;     // status code of the last click: 2, 3 or 9

// --- The menu colours (PC colours 0-15, named in <quorvex/colours.h>) ---

// Foreground of a bar title that is not highlighted (the menu loop paints
// a title back in it when the highlight moves on). Starts at 0.
extern int16_t menu_bar_fg;
// Background of a bar title that is not highlighted. Starts at 0.
extern int16_t menu_bar_bg;
// Foreground of the highlighted bar title and pull-down item. Starts at 0.
extern int16_t menu_sel_fg;
// Background of the highlighted bar title and pull-down item. Starts at 0.
extern int16_t menu_sel_bg;
// Foreground of a pull-down window, its frame and its items. Starts at 0.
extern int16_t menu_pull_fg;
// Background of a pull-down window and its items. Starts at 0.
extern int16_t menu_pull_bg;

// Handle of the window the last pull-down opened, 0 when win_open refused it
// (too many windows, no memory). The menu loop closes a pull-down only when
// this window is the top of the stack, so it never closes a window of the
// application's.
extern int16_t menu_pull_window;

// The result code of bar entry `entry` (0-based) and item `item` (1-based):
// (entry + 1) * 10 + item for items up to 9, (entry + 1) * 100 + item from 10 on.
int16_t menu_result_code(int16_t entry, int16_t item) QUORVEX_C_ENTRY(menu_result_code);

#if QUORVEX_RELEASE < 210
// Result code the pull-down computed on Enter; menu_run returns it.
extern int16_t menu_result;
#endif

// The list forms behind the calls below, with the same results: the
// strings come as an array ended by a null pointer.
int16_t menu_bar_setup_list(int16_t fg, int16_t bg, const char* const* titles)
    QUORVEX_C_ENTRY(menu_bar_setup_list);
int16_t menu_run_list(const char* const* items) QUORVEX_C_ENTRY(menu_run_list);
int16_t menu_list_list(int16_t fg, int16_t bg, int16_t sel_bg, int16_t width,
                       const char* const* items) QUORVEX_C_ENTRY(menu_list_list);

#ifdef __cplusplus
namespace quorvex_list {
template <class T>
inline constexpr bool is_item =
    std::is_convertible_v<T, const char*> && !std::is_null_pointer_v<T> && !std::is_integral_v<T>;
// NULL is an integer constant in C++; nullptr is the null pointer.
template <class T>
inline constexpr bool is_end = std::is_null_pointer_v<T> || std::is_integral_v<T>;

template <class... T>
struct shape;
template <>
struct shape<> {
    static constexpr bool ok = false;  // the list must end with NULL
};
template <class T>
struct shape<T> {
    static constexpr bool ok = is_end<T>;
};
template <class T, class U, class... R>
struct shape<T, U, R...> {
    static constexpr bool ok = is_item<T> && shape<U, R...>::ok;
};

template <class T>
inline const char* item(T value) {
    if constexpr (is_end<T>) {
        return nullptr;
    } else {
        return value;
    }
}
}  // namespace quorvex_list

#define QUORVEX_CHECK_LIST(Rest)                                                      \
    static_assert(quorvex_list::shape<Rest...>::ok,                                   \
                  "the list takes strings and must end with NULL (or nullptr)")

// Lays out and draws the bar on row 1 in fg on bg (at most 20 titles).
// Returns the number of titles, or -1 when they do not fit on the row.
template <class... Rest>
int16_t menu_bar_setup(int16_t fg, int16_t bg, const char* title, Rest... rest) {
    QUORVEX_CHECK_LIST(Rest);
    const char* list[] = {title, quorvex_list::item(rest)...};
    return menu_bar_setup_list(fg, bg, list);
}

// Runs the menu bar laid out by menu_bar_setup, starting on the title where
// the previous call ended. The items (all groups in bar order, split by
// MENU_NEXT, at most 100 entries) are stored at the first call only while
// the bar has two or more titles (1.00: at every call) and must stay valid.
// With a mouse (2.10) it installs menu_mouse_handler, which stays installed.
// The titles and pull-downs take menu_bar_fg/bg, menu_sel_fg/bg and
// menu_pull_fg/bg, which the program sets first (they start at 0).
// Returns (entry + 1) * 10 + item for items 1-9, (entry + 1) * 100 + item
// from 10 on, 0 for Esc on the bar; no pull-down is left open.
template <class... Rest>
int16_t menu_run(const char* item, Rest... rest) {
    QUORVEX_CHECK_LIST(Rest);
    const char* list[] = {item, quorvex_list::item(rest)...};
    return menu_run_list(list);
}

// Writes the items one per row from the cursor inside the top window and
// lets the user choose with Up, Down (both wrap) and Enter; the highlight
// covers `width` cells from the cursor column, fg on sel_bg, rows left
// behind fg on bg. Returns the chosen item (1-based) or 0 for Esc; the
// highlight stays painted. Opens no window.
template <class... Rest>
int16_t menu_list(int16_t fg, int16_t bg, int16_t sel_bg, int16_t width, const char* item,
                  Rest... rest) {
    QUORVEX_CHECK_LIST(Rest);
    const char* list[] = {item, quorvex_list::item(rest)...};
    return menu_list_list(fg, bg, sel_bg, width, list);
}

#else
// C: the same calls as variadic functions, with the same results; the
// strings are read up to the first null pointer, which must be NULL or
// (char *)0 (a plain 0 is an int, not a pointer, in a variadic call).
int16_t menu_bar_setup(int16_t fg, int16_t bg, const char* title, ...)
    QUORVEX_C_ENTRY(menu_bar_setup);
int16_t menu_run(const char* item, ...) QUORVEX_C_ENTRY(menu_run);
int16_t menu_list(int16_t fg, int16_t bg, int16_t sel_bg, int16_t width, const char* item, ...)
    QUORVEX_C_ENTRY(menu_list);
#endif

#if QUORVEX_RELEASE >= 210
// Opens the pull-down of bar entry menu_cur under its title (window colours
// fg on bg) and runs it. Returns 13 (Enter), -2 (Esc), -4 (Left) or -6
// (Right); the window stays open and menu_item names the highlighted item.
// When win_open refuses the window, nothing is drawn and -2 comes back at
// once (menu_pull_window is then 0).
int16_t menu_pulldown(int16_t fg, int16_t bg) QUORVEX_C_ENTRY(menu_pulldown);

// --- Mouse bridge. The menus read keys only; the bridge turns a left-button
// press into the keys that bring the menu to the clicked title or item and
// places them into the BIOS keyboard buffer (15 keys; what does not fit is
// lost). 134 is placed for a click that leads nowhere; no menu reacts to it.

// The event routine menu_run installs for left-button presses. Reads the
// pointer with mou_status, places the keys, leaves menu_mouse_state at 2
// (item keys placed), 3 (Down placed to open the pull-down) or 9 (134).
void menu_mouse_handler(void) QUORVEX_C_ENTRY(menu_mouse_handler);
// Index of the bar title under mou_col (state 1), or -1 when the pointer is
// beside every title (state 9); 0 with the state untouched when the bar has
// no title.
int16_t menu_hit_bar(void) QUORVEX_C_ENTRY(menu_hit_bar);
// 0 when mou_col lies from the left frame column of the current pull-down
// to its last interior column (state 4); -1 right of it (state 9) or left of
// it (state untouched). Whether a pull-down is open is not looked at.
int16_t menu_hit_pull(void) QUORVEX_C_ENTRY(menu_hit_pull);
// Places Left or Right keys from menu_cur to title `target`; moving to
// another title sets menu_item to 1.
void menu_step_bar(int16_t target) QUORVEX_C_ENTRY(menu_step_bar);
// Places Up or Down keys from menu_item to item `target`, or Enter when it is
// already highlighted; menu_mouse_state becomes 2.
void menu_step_item(int16_t target) QUORVEX_C_ENTRY(menu_step_item);
#else
// Opens the pull-down of bar entry `entry` and runs it, as in 2.10 but
// keeping item, count and width to itself; on Enter it also computes the
// menu result into menu_result, which menu_run returns.
int16_t menu_pulldown(int16_t fg, int16_t bg, int16_t entry) QUORVEX_C_ENTRY(menu_pulldown);
#endif
