// examples/menus: a menu bar of four titles with pull-downs of different
// lengths. Every choice shows its result code in a message box; "Hilfe /
// Auswahlliste" also offers a selection list in a window. Esc on the bar
// ends the program. Keys: Cursor Left/Right along the bar, Down or Enter
// opens a pull-down, Up/Down in it, Enter chooses, Esc goes back to the bar.
// With a mouse: click a title to open its pull-down, click an item once to
// highlight it and again to choose it.
#include <cstdio>

#include <quorvex.h>

namespace {

// Colours of the desktop, the bar, the highlight and the pull-downs.
constexpr int16_t desk_fg = 7, desk_bg = 1;
constexpr int16_t bar_fg = 0, bar_bg = 7;
constexpr int16_t sel_fg = 15, sel_bg = 4;
constexpr int16_t pull_fg = 0, pull_bg = 3;

// Result code of "Hilfe / Auswahlliste ...".
constexpr int16_t code_list = 41;

// Writes `text` at column 1 of row 25 in the desktop colours, the rest of
// the row blanked.
void status_line(const char* text) {
    char line[81];
    std::snprintf(line, sizeof line, "%-79s", text);
    text_fg = desk_fg;
    text_bg = desk_bg;
    cur_goto(1, scr_rows);
    scr_puts(line);
}

// A window with a selection list of colours; the choice in a message box.
void colour_list() {
    static const char* const names[] = {"Rot", "Gr\x81n", "Blau", "Gelb", "Wei\xE1"};
    win_open(" Farbe w\x84hlen ", 30, 8, 50, 15, 0, 7, 1);
    win_goto(1, 1);
    const int16_t choice =
        menu_list(0, 7, 2, 18, names[0], names[1], names[2], names[3], names[4], NULL);
    char text[40];
    if (choice == 0) {
        std::snprintf(text, sizeof text, "Keine Farbe gew\x84hlt");
    } else {
        std::snprintf(text, sizeof text, "Gew\x84hlte Farbe: %s", names[choice - 1]);
    }
    msg_box(text);
    win_close(win_count);
}

}  // namespace

int main() {
    scr_init();
    scr_clear();
    scr_fill_colors(desk_fg, desk_bg);

    menu_bar_fg = bar_fg;
    menu_bar_bg = bar_bg;
    menu_sel_fg = sel_fg;
    menu_sel_bg = sel_bg;
    menu_pull_fg = pull_fg;
    menu_pull_bg = pull_bg;
    menu_bar_setup(bar_fg, bar_bg, "Datei", "Bearbeiten", "Ansicht", "Hilfe", NULL);
    status_line("Esc auf der Men\x81leiste beendet das Programm.");

    for (;;) {
        const int16_t code = menu_run(
            // Datei
            "Neu", "\x99" "ffnen ...", "Speichern", "Speichern unter ...", "Drucken", MENU_NEXT,
            // Bearbeiten
            "Ausschneiden", "Kopieren", "Einf\x81gen", MENU_NEXT,
            // Ansicht
            "Zeilennummern", "Statuszeile", "Lineal", "Raster", "Vollbild",
            "Vergr\x94\xE1" "ern", "Verkleinern", "Originalgr\x94\xE1" "e", "Farben ...",
            "Schriftart ...", "Zeichensatz 437", MENU_NEXT,
            // Hilfe
            "Auswahlliste ...", "\x9A" "ber QUORVEX", NULL);
        if (code == 0) {
            break;
        }
        char text[40];
        std::snprintf(text, sizeof text, "Ergebniscode: %d", code);
        msg_box(text);
        std::snprintf(text, sizeof text, "Letzte Wahl: %d", code);
        status_line(text);
        if (code == code_list) {
            colour_list();
        }
    }
    status_line("Auf Wiedersehen.");
    return 0;
}
