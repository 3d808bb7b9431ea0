// forms: a small form to try the field editor, the J/N prompt and the
// printer dialogs. It asks for a name (letters and blanks), a number
// (digits), a password (shown as asterisks) and whether to print, then sends
// one line with the name and the number to LPT1. The password is never
// printed or shown. Esc in any field or at the question ends the program.
#include <cstdio>
#include <cstring>

#include <quorvex.h>

namespace {

constexpr int16_t name_width = 30;
constexpr int16_t number_width = 6;
constexpr int16_t password_width = 12;
constexpr int16_t field_col = 14;  // window column where the fields start

// Drops the blanks a field of type 'b' keeps behind the typed text.
void trim_right(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

// One labelled field on window row `row`; returns the key that ended it.
int16_t ask(int16_t row, const char* label, char* buffer, int16_t width, char type, char mask) {
    win_goto(2, row);
    win_puts(label);
    return inp_field(buffer, width, 'w', type, mask, field_col, row, 1, 0);
}

// A number field. The editor fills a number field with zeros, so "12" would
// read back as "12000"; shown as the buffer's (empty) text instead, the
// buffer keeps only the typed digits. The marks are drawn beforehand.
int16_t ask_number(int16_t row, const char* label, char* buffer, int16_t width) {
    win_goto(2, row);
    win_puts(label);
    char marks[number_width + 1] = {};
    for (int16_t i = 0; i < width && i < number_width; ++i) marks[i] = '\xF9';
    win_goto(field_col, row);
    win_puts(marks);
    buffer[0] = 0;
    return inp_field(buffer, width, 'w', 'n', 0, field_col, row, 1, -1);
}

// Shows a closing message and takes the window down again.
void finish(const char* message) {
    msg_box(message);
    win_close(win_count);
    cur_shape(3);
}

}  // namespace

int main() {
    scr_init();
    scr_clear();
    cur_shape(3);
    win_open(" QUORVEX Formular ", 8, 3, 72, 15, 15, 1, 1);
    win_goto(2, 1);
    win_puts("Bitte f\x81llen Sie das Formular aus (ESC: Ende).");

    char name[name_width + 1] = {};
    char number[number_width + 1] = {};
    char password[password_width + 1] = {};
    if (ask(3, "Name     :", name, name_width, 'b', 0) == KBD_ESC ||
        ask_number(5, "Nummer   :", number, number_width) == KBD_ESC ||
        ask(7, "Kennwort :", password, password_width, 'x', '*') == KBD_ESC) {
        finish(" Eingabe abgebrochen");
        return 0;
    }
    // The password stays in this program only as long as needed.
    const size_t password_length = std::strlen(password);
    std::memset(password, 0, sizeof password);

    char summary[60];
    std::snprintf(summary, sizeof summary, "Kennwort mit %u Zeichen erfasst.", static_cast<unsigned>(password_length));
    win_goto(2, 9);
    win_puts(summary);

    const int16_t answer = inp_yes_no(2, 11, "Zeile auf LPT1 drucken (J/N) ?", 1);
    if (answer != 1) {
        finish(answer == KBD_ESC ? " Abgebrochen" : " Nicht gedruckt");
        return 0;
    }

    trim_right(name);
    char line[80];
    std::snprintf(line, sizeof line, "Name: %s  Nummer: %s", name, number);
    if (prn_print_line(line, 0) == 0)
        finish(" Die Zeile wurde gedruckt");
    else
        finish(" Druck abgebrochen");
    return 0;
}
