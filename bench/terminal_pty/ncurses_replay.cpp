// Draws a sequence of screens with ncurses, for a comparison of the bytes
// each one costs. The file named on the command line holds the screens one
// after the other: a header (cursor column, row, visibility as three
// int32) and 80 x 25 VtCell records. After each screen's refresh a marker
// (OSC 7777 BEL) goes out directly, so that whoever reads the output can
// tell the screens apart. With a second argument `wait` it waits for a key
// after the last screen (a program at rest, for its resident memory).
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <string>
#include <curses.h>
#include <unistd.h>
#include <vector>

#include "vt_model.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "wait")) {
        std::fprintf(stderr, "usage: %s SCREENS-FILE [wait]\n", argv[0]);
        return 2;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 2;
    }
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    start_color();
    use_default_colors();
    std::vector<bool> pair_made(17 * 17 + 1, false);
    auto pair_for = [&](int fg, int bg) {
        short n = short(1 + (fg + 1) * 17 + (bg + 1));
        if (!pair_made[size_t(n)]) {
            init_pair(n, short(fg), short(bg));
            pair_made[size_t(n)] = true;
        }
        return n;
    };
    static const char marker[] = "\x1b]7777\x07";
    std::vector<VtCell> cells(80 * 25);
    int32_t header[3];
    while (std::fread(header, sizeof header, 1, in) == 1 &&
           std::fread(cells.data(), sizeof(VtCell), cells.size(), in) == cells.size()) {
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < 80; ++c) {
                const VtCell& cell = cells[size_t(r * 80 + c)];
                wchar_t text[2] = {wchar_t(cell.cp), 0};
                attr_t attrs = (cell.blink ? A_BLINK : 0) | (cell.underline ? A_UNDERLINE : 0);
                cchar_t cc;
                setcchar(&cc, text, attrs, pair_for(cell.fg, cell.bg), nullptr);
                mvadd_wch(r, c, &cc);
            }
        }
        curs_set(header[2] ? 1 : 0);
        move(header[1], header[0]);
        refresh();
        ssize_t ignored = write(1, marker, sizeof marker - 1);
        (void)ignored;
    }
    if (argc == 3) getch();
    endwin();
    return 0;
}
