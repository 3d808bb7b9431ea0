// mousecheck: reports what the mouse driver says about the mouse (driver
// present, class, version, interrupt line, type), then shows the pointer cell
// and the buttons live until a key is pressed. Links release 1.00.
#include <cstdio>
#include <cstring>

#include <quorvex.h>

namespace {

constexpr char title_text[] = "QUORVEX MOUSE KIT       Version 1.00";
constexpr char contact_text[] = "QUORVEX Mouse Kit - a demonstration program of the QUORVEX text library";
constexpr char stop_hint[] = " -- Hit any key to stop --";

// The version line and the interrupt/type line are built here.
char line_buffer[96];

// The name the report shows for the driver's mouse type.
const char* mouse_type_name(int16_t type) {
    switch (type) {
    case 1: return "Bus";
    case 2: return "Serial";
    case 3: return "InPort";
    case 4: return "PS/2";
    case 5: return "HP";
    default: return "Unknown";
    }
}

// The report line for the mouse class; class 0 has none.
const char* mouse_class_line(uint8_t mouse_class) {
    switch (mouse_class) {
    case 1: return " Mouse Driver found - <> 2 Button";
    case 2: return " Mouse Driver found - 2 Button";
    case 3: return " Mouse Systems / Logitech Mouse found ";
    default: return nullptr;
    }
}

}  // namespace

int main() {
    scr_init();
    scr_clear();
    cur_goto(static_cast<int16_t>(scr_cols / 2 - 17), 1);
    scr_paint_bar(1, 1, scr_cols, 0, 14, 4);
    scr_puts(title_text);
    cur_goto(1, scr_rows);
    scr_puts(contact_text);
    scr_paint_bar(1, scr_rows, scr_cols, 0, 14, 4);

    frame_style = 1;
    win_open(" MOUSE ", static_cast<int16_t>(scr_cols - 75), static_cast<int16_t>(scr_rows - 21),
             static_cast<int16_t>(scr_cols - 8), static_cast<int16_t>(scr_rows - 3), 11, 1, 1);
    win_goto(1, 2);
    win_println(" Mouse Check Demo");
    win_println(" ");

    if (mou_detect() == 0) {
        win_println(" Error loading/searching Mouse Driver ");
        win_println(" MOUSE DRIVER NOT FOUND ");
        beep(2000, 1000);
    }
    if (const char* line = mouse_class_line(mou_class)) win_println(line);

    std::snprintf(line_buffer, sizeof line_buffer, " Mouse Version MAJOR : %d   MINOR : %d", mou_ver_major,
                  mou_ver_minor);
    win_println(line_buffer);
    std::snprintf(line_buffer, sizeof line_buffer, " Mouse Interrupt : IRQ%d   Mouse Type : ", mou_irq);
    std::strncat(line_buffer, mouse_type_name(mou_type), sizeof line_buffer - std::strlen(line_buffer) - 1);
    win_println(line_buffer);

    mou_show(1);
    win_goto(1, 15);

    // The stop hint is written once on window row 15; from then on the status
    // line is rewritten on window row 9 on every pass, until a key arrives.
    char status_line[96];
    const char* current_text = stop_hint;
    for (;;) {
        win_puts(current_text);
        if (kbd_no_key() == 0) break;
        mou_status();
        std::snprintf(status_line, sizeof status_line,
                      " Last Status : X:%d / Y:%d   Left:%d  Middle:%d  Right:%d    ", mou_col, mou_row,
                      mou_left, mou_middle, mou_right);
        win_goto(1, 9);
        current_text = status_line;
    }

    cur_goto(1, static_cast<int16_t>(scr_rows - 1));
    return 0;
}
