/* A program in the style of Turbo C: upper-case name, CR LF lines, the
   end-of-file byte, its header named in capitals, K&R functions with
   implicit int, void main. */
#include <STDIO.H>
#include <conio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <values.h>
#include <sys\stat.h>
#include "TDRIVE.H"
#include "Inc\Parts.h"

static char cells[2 * 3 * 2];

void main()
{
    int i, bad = 0;
    char num[40], word[20];
    clrscr();
#ifdef __TURBOC__
    cprintf("compiler: Turbo C %x", __TURBOC__);
#else
    cprintf("compiler: another");
#endif
#if defined(__LARGE__)
    cprintf(" large");
#elif defined(__SMALL__)
    cprintf(" small");
#endif
    gotoxy(1, 2);
    cprintf("header: %s %d %d", GREETING, twice(21), PARTS); /* twice: TDRVLIB.C, undeclared */
    randomize();
    for (i = 0; i < 2000; i++) {
        int r = random(6);
        if (r < 0 || r > 5) bad++;
    }
    gotoxy(1, 3);
    cprintf("random: %s", bad ? "out of range" : "0-5");
    strcpy(word, "Hallo");
    gotoxy(1, 4);
    cprintf("itoa: %s %s %s %s", itoa(-42, num, 10), itoa(255, num + 10, 16), ltoa(-7L, num + 20, 10),
            ultoa(8UL, num + 30, 2));
    gotoxy(1, 5);
    cprintf("string: %d %d %s", stricmp("ABC", "abc") == 0, strnicmp("ABX", "abY", 2) == 0, strupr(word));
    gotoxy(1, 6);
    cprintf("%s %s %d %d", strrev(strlwr(word)), strset(num, 'x') == num ? num : "?", max(3, 9), min(3, 9));
    gotoxy(1, 7);
    cprintf("pow10: %.0f maxint: %d", pow10(3), MAXINT == 2147483647);
    /* A text block round trip: two rows of three cells, attributes too. */
    gotoxy(1, 9);
    textattr(0x1E);
    cprintf("ABC");
    gotoxy(1, 10);
    textattr(0x4F);
    cprintf("DEF");
    if (!gettext(1, 9, 3, 10, cells)) cprintf("gettext failed");
    gotoxy(1, 9);
    textattr(0x07);
    cprintf("   ");
    gotoxy(1, 10);
    cprintf("   ");
    puttext(20, 12, 22, 13, cells);
    movetext(20, 12, 22, 13, 21, 13); /* overlapping: one column right, one row down */
    gettext(21, 13, 23, 14, cells);
    gotoxy(1, 16);
    textattr(0x07);
    cprintf("moved: %c%c %02x %02x", cells[0], cells[6], cells[1] & 0xFF, cells[7] & 0xFF);
    gotoxy(1, 15);
    cprintf("outside: %d", puttext(79, 1, 81, 2, cells));
}
