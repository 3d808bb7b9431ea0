/* A Microsoft C program on graph.h's text functions: a framed window of
   text in colours, written in the 80 x 25 colour mode. */
#include <graph.h>
#include <stdio.h>

int main(void)
{
    struct rccoord pos;
    char line[40];
    _setvideomode(_TEXTC80);
    _clearscreen(_GCLEARSCREEN);
    _settextcolor(14);
    _setbkcolor(1L);
    _settextposition(2, 5);
    _outtext("Kontostand");
    _settextwindow(5, 10, 7, 20);
    _wrapon(_GWRAPON);
    _outtext("0123456789ABCDEFGHIJ\nende");
    pos = _gettextposition();
    _settextwindow(1, 1, 25, 80);
    _settextposition(10, 1);
    sprintf(line, "pos %d %d", pos.row, pos.col);
    _outtext(line);
    return 0;
}
