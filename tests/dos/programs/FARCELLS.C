/* Screen cells written through pointers to int, as most programs of the
   time wrote the screen: every cell of the 80x25 screen gets the letter
   'A' + (row + column) % 26. Rows 0-7 through an unsigned int far pointer,
   rows 8-15 through a typedef of unsigned int, rows 16-24 through casts. */
#include <dos.h>
#include <conio.h>

typedef unsigned int WORD;
typedef int far *CELLP;

unsigned int far *screen;

void put(int row, int col, char ch, int attr)
{
    WORD far *w = (WORD far *)MK_FP(0xB800, 0);
    if (row < 8)
        screen[row * 80 + col] = attr << 8 | ch;
    else if (row < 16)
        w[row * 80 + col] = attr << 8 | ch;
    else if (col % 2)
        ((unsigned far *)MK_FP(0xB800, 0))[row * 80 + col] = attr << 8 | ch;
    else
        *((CELLP)MK_FP(0xB800, 0) + row * 80 + col) = attr << 8 | ch;
}

int main()
{
    int r, c;
    screen = MK_FP(0xB800, 0);
    clrscr();
    for (r = 0; r < 25; r++)
        for (c = 0; c < 80; c++)
            put(r, c, 'A' + (r + c) % 26, 0x1F);
    return 0;
}
