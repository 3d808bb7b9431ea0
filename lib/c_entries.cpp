// The C-linkage entries of the library's functions. A C program's
// declarations in the headers are bound to these names (quorvex_<name>);
// each calls the C++ function of the same name. The null-ended list calls
// gather their variadic arguments into the array the list forms take.
#include <cstdarg>
#include <vector>

#include "quorvex.h"

namespace {

// The strings of a C variadic call, up to and with the first null pointer.
std::vector<const char*> gather(const char* first, va_list rest) {
    std::vector<const char*> list{first};
    while (list.back() != nullptr) list.push_back(va_arg(rest, const char*));
    return list;
}

}  // namespace

extern "C" int16_t quorvex_menu_bar_setup(int16_t fg, int16_t bg, const char* title, ...) {
    va_list rest;
    va_start(rest, title);
    std::vector<const char*> list = gather(title, rest);
    va_end(rest);
    return menu_bar_setup_list(fg, bg, list.data());
}

extern "C" int16_t quorvex_menu_run(const char* item, ...) {
    va_list rest;
    va_start(rest, item);
    std::vector<const char*> list = gather(item, rest);
    va_end(rest);
    return menu_run_list(list.data());
}

extern "C" int16_t quorvex_menu_list(int16_t fg, int16_t bg, int16_t sel_bg, int16_t width, const char* item,
                                     ...) {
    va_list rest;
    va_start(rest, item);
    std::vector<const char*> list = gather(item, rest);
    va_end(rest);
    return menu_list_list(fg, bg, sel_bg, width, list.data());
}

// screen.h
extern "C" void quorvex_scr_init() { scr_init(); }
extern "C" void quorvex_scr_read_geometry() { scr_read_geometry(); }
extern "C" void quorvex_scr_clear() { scr_clear(); }
extern "C" void quorvex_cur_shape(int16_t shape) { cur_shape(shape); }
extern "C" int16_t quorvex_cur_row() { return cur_row(); }
extern "C" int16_t quorvex_cur_col() { return cur_col(); }
extern "C" void quorvex_cur_goto(int16_t col, int16_t row) { cur_goto(col, row); }
extern "C" void quorvex_scr_puts(const char* text) { scr_puts(text); }
extern "C" void quorvex_scr_putline(const char* text) { scr_putline(text); }
extern "C" void quorvex_scr_fill_colors(int16_t fg, int16_t bg) { scr_fill_colors(fg, bg); }
extern "C" void quorvex_scr_paint_bar(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t fg, int16_t bg) { scr_paint_bar(col, row, count, relative, fg, bg); }
extern "C" void quorvex_scr_set_bg_all(int16_t bg) { scr_set_bg_all(bg); }
extern "C" void quorvex_scr_set_fg_all(int16_t fg) { scr_set_fg_all(fg); }
extern "C" void quorvex_scr_paint_bg(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t bg) { scr_paint_bg(col, row, count, relative, bg); }
extern "C" void quorvex_scr_paint_fg(int16_t col, int16_t row, int16_t count, int16_t relative, int16_t fg) { scr_paint_fg(col, row, count, relative, fg); }

// window.h
extern "C" int16_t quorvex_win_open(const char* title, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fg, int16_t bg, int16_t shadow) { return win_open(title, x1, y1, x2, y2, fg, bg, shadow); }
extern "C" int16_t quorvex_win_close(int16_t handle) { return win_close(handle); }
extern "C" void quorvex_win_set_interior(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { win_set_interior(x1, y1, x2, y2); }
extern "C" void quorvex_win_clear() { win_clear(); }
extern "C" void quorvex_scr_status_error(const char* message, int16_t fg, int16_t bg) { scr_status_error(message, fg, bg); }
extern "C" void quorvex_win_goto(int16_t col, int16_t row) { win_goto(col, row); }
extern "C" void quorvex_win_puts(const char* text) { win_puts(text); }
extern "C" void quorvex_win_println(const char* text) { win_println(text); }
extern "C" int8_t quorvex_win_echo_key_at(int16_t col, int16_t row) { return win_echo_key_at(col, row); }
extern "C" int8_t quorvex_win_getkey_at(int16_t col, int16_t row) { return win_getkey_at(col, row); }
extern "C" int8_t quorvex_wait_any_key() { return wait_any_key(); }
extern "C" void quorvex_msg_box(const char* message) { msg_box(message); }

// keyboard.h
extern "C" int8_t quorvex_kbd_getkey_at(int16_t col, int16_t row) { return kbd_getkey_at(col, row); }
extern "C" int8_t quorvex_kbd_echo_at(int16_t col, int16_t row) { return kbd_echo_at(col, row); }
#if QUORVEX_RELEASE >= 210
extern "C" int16_t quorvex_kbd_stuff(int8_t code) { return kbd_stuff(code); }
#endif
extern "C" int16_t quorvex_kbd_no_key() { return kbd_no_key(); }
extern "C" void quorvex_kbd_numlock_off() { kbd_numlock_off(); }
extern "C" void quorvex_kbd_numlock_on() { kbd_numlock_on(); }

// input.h
extern "C" int16_t quorvex_inp_field(char* buffer, int16_t width, char exit_mode, char type, char mask, int16_t col, int16_t row, int16_t relative, char prefill) { return inp_field(buffer, width, exit_mode, type, mask, col, row, relative, prefill); }
extern "C" int16_t quorvex_inp_yes_no(int16_t col, int16_t row, const char* question, int16_t relative) { return inp_yes_no(col, row, question, relative); }

// menu.h
extern "C" int16_t quorvex_menu_result_code(int16_t entry, int16_t item) { return menu_result_code(entry, item); }
extern "C" int16_t quorvex_menu_bar_setup_list(int16_t fg, int16_t bg, const char* const* titles) { return menu_bar_setup_list(fg, bg, titles); }
extern "C" int16_t quorvex_menu_run_list(const char* const* items) { return menu_run_list(items); }
extern "C" int16_t quorvex_menu_list_list(int16_t fg, int16_t bg, int16_t sel_bg, int16_t width, const char* const* items) { return menu_list_list(fg, bg, sel_bg, width, items); }
#if QUORVEX_RELEASE >= 210
extern "C" int16_t quorvex_menu_pulldown(int16_t fg, int16_t bg) { return menu_pulldown(fg, bg); }
extern "C" void quorvex_menu_mouse_handler() { menu_mouse_handler(); }
extern "C" int16_t quorvex_menu_hit_bar() { return menu_hit_bar(); }
extern "C" int16_t quorvex_menu_hit_pull() { return menu_hit_pull(); }
extern "C" void quorvex_menu_step_bar(int16_t target) { menu_step_bar(target); }
extern "C" void quorvex_menu_step_item(int16_t target) { menu_step_item(target); }
#else
extern "C" int16_t quorvex_menu_pulldown(int16_t fg, int16_t bg, int16_t entry) { return menu_pulldown(fg, bg, entry); }
#endif

// mouse.h
extern "C" int16_t quorvex_mou_reset() { return mou_reset(); }
extern "C" void quorvex_mou_show(int16_t on) { mou_show(on); }
extern "C" void quorvex_mou_hrange(int16_t min_col, int16_t max_col) { mou_hrange(min_col, max_col); }
extern "C" void quorvex_mou_vrange(int16_t min_row, int16_t max_row) { mou_vrange(min_row, max_row); }
extern "C" void quorvex_mou_status() { mou_status(); }
#if QUORVEX_RELEASE >= 210
extern "C" void quorvex_mou_goto(int16_t col, int16_t row) { mou_goto(col, row); }
#else
extern "C" void quorvex_mou_goto() { mou_goto(); }
#endif
extern "C" void quorvex_mou_set_handler(int16_t f1, int16_t f2, int16_t f3, int16_t f4, int16_t f5, int16_t f6, int16_t f7, int16_t f8, MouseRoutine routine) { mou_set_handler(f1, f2, f3, f4, f5, f6, f7, f8, routine); }
extern "C" uint8_t quorvex_scr_char_at(int16_t col, int16_t row) { return scr_char_at(col, row); }
extern "C" uint8_t quorvex_mou_char_under() { return mou_char_under(); }
extern "C" void quorvex_mou_text_cursor(int16_t screen_or_start, int16_t cursor_or_end, int16_t software) { mou_text_cursor(screen_or_start, cursor_or_end, software); }
extern "C" int16_t quorvex_mou_detect() { return mou_detect(); }
#if QUORVEX_RELEASE >= 210
extern "C" void quorvex_mou_status_handler() { mou_status_handler(); }
#else
extern "C" void quorvex_mou_default_handler() { mou_default_handler(); }
#endif

// printer.h
extern "C" int16_t quorvex_prn_init(int16_t printer) { return prn_init(printer); }
extern "C" int16_t quorvex_prn_print_line(const char* text, int16_t printer) { return prn_print_line(text, printer); }
extern "C" int16_t quorvex_prn_print_line_nowait(const char* text, int16_t printer) { return prn_print_line_nowait(text, printer); }

// util.h
extern "C" char* quorvex_date_string() { return date_string(); }
extern "C" char* quorvex_time_string() { return time_string(); }
extern "C" void quorvex_delay_ms(int16_t ms) { delay_ms(ms); }
extern "C" void quorvex_beep(uint16_t divisor, int16_t ms) { beep(divisor, ms); }
extern "C" int16_t quorvex_drive_check(char* drive) { return drive_check(drive); }
extern "C" [[noreturn]] void quorvex_sys_restart() { sys_restart(); }
#if QUORVEX_RELEASE >= 210
extern "C" void quorvex_to_ebcdic(char* buffer, int16_t count) { to_ebcdic(buffer, count); }
extern "C" void quorvex_from_ebcdic(char* buffer, int16_t count) { from_ebcdic(buffer, count); }
#endif
