/* <conio.h> of the DOS porting kit: the console routines of Turbo C /
   Borland C++ over the emulated PC. They write straight into video memory in
   the current text attribute, inside the text window set by window(), and
   read keys through DOS; the cursor is the BIOS's. Coordinates are 1-based
   and relative to the window. */
#ifndef QUORVEX_DOS_CONIO_H
#define QUORVEX_DOS_CONIO_H

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

enum COLORS {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
#define BLINK 128

/* Cursor shapes for _setcursortype. */
#define _NOCURSOR 0
#define _SOLIDCURSOR 1
#define _NORMALCURSOR 2

/* What gettextinfo reports. */
struct text_info {
    unsigned char winleft, wintop, winright, winbottom;
    unsigned char attribute, normattr;
    unsigned char currmode;
    unsigned char screenheight, screenwidth;
    unsigned char curx, cury;
};

/* 1 when a key waits (a key given back with ungetch counts). */
int kbhit(void);
/* Waits for a key and returns its character without echo; an extended key
   gives 0, then its scan code at the next call. */
int getch(void);
/* getch, then the character is written as putch writes it. */
int getche(void);
/* Gives ch back: the next getch returns it. Returns ch, or EOF (-1) when a
   character was given back already. */
int ungetch(int ch);

/* Writes ch at the cursor in the current attribute. '\n' goes one row down
   (not to the left edge), '\r' to the left edge of the window, '\b' one
   column left within the window, '\a' sounds the bell; past the right edge
   the text goes on at the left edge of the next row, and past the bottom the
   window scrolls up one row. Returns ch. */
int putch(int ch);
/* Writes the string as putch does; returns the last character written (0
   for an empty string). */
int cputs(const char *str);
/* printf into the window through cputs (no '\n' translation); returns the
   number of characters written. */
int cprintf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
/* Reads a line: str[0] is the most characters to read, str[1] receives the
   count, the text follows from str[2] and is ended with NUL (str must hold
   str[0] + 3 bytes). Backspace takes back a character; Enter ends. Returns
   &str[2]. */
char *cgets(char *str);

/* Moves the cursor to (x, y) of the window; a place outside it is ignored. */
void gotoxy(int x, int y);
/* The cursor's column / row in the window. */
int wherex(void);
int wherey(void);
/* Blanks the window in the current attribute; the cursor goes to (1, 1). */
void clrscr(void);
/* Blanks from the cursor to the right edge of the window; the cursor stays. */
void clreol(void);
/* Inserts a blank row at the cursor's row (the rows below move down) /
   deletes the cursor's row (the rows below move up), in the window. */
void insline(void);
void delline(void);

/* The attribute of what is written next: the foreground (0-15, BLINK
   added for blinking), the background (0-7), or both at once. */
void textcolor(int newcolor);
void textbackground(int newcolor);
void textattr(int newattr);
/* Bright / dim foreground, and the attribute found at the start. */
void highvideo(void);
void lowvideo(void);
void normvideo(void);
/* Cursor shape: _NOCURSOR, _SOLIDCURSOR or _NORMALCURSOR. */
void _setcursortype(int cur_t);
/* The text window, in screen coordinates; a window that does not fit the
   screen is ignored. The cursor goes to its (1, 1). */
void window(int left, int top, int right, int bottom);
/* The window, attributes, screen size and cursor. */
void gettextinfo(struct text_info *r);

/* I/O ports, as in <dos.h>. */
int inp(unsigned port);
int outp(unsigned port, int value);

QUORVEX_DOS_END

#endif
