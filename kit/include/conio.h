/* <conio.h> of the DOS porting kit: the console routines of Turbo C /
   Borland C++ over the emulated PC. They write straight into video memory in
   the current text attribute, inside the text window set by window(), and
   read keys through DOS; the cursor is the BIOS's. Coordinates are 1-based
   and relative to the window. */
#ifndef QUORVEX_DOS_CONIO_H
#define QUORVEX_DOS_CONIO_H

#include "_dos_kit.h"

#if defined(__linux__) && !defined(gettext)
#include <libintl.h> /* its gettext is declared before the kit's name below (quorvex-cc names it already) */
#endif

QUORVEX_DOS_BEGIN

/* The 16 colours of the PC's text attribute, as Turbo C names them: 0-7 for
   foreground and background (textcolor, textbackground), 8-15 foreground
   only, the bright ones (the intensity bit). */
#ifndef __COLORS
#define __COLORS /* the same enum stands in graphics.h, as in Turbo C */
enum COLORS { /* the text attribute's colours 0-15, BLACK to WHITE */
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
#endif
#define BLINK 128 /* added to a foreground colour for textcolor: the blink bit (80h) of the attribute */

/* Cursor shapes for _setcursortype. */
#define _NOCURSOR 0 /* no cursor (BIOS cursor shape 2000h) */
#define _SOLIDCURSOR 1 /* a full block cursor */
#define _NORMALCURSOR 2 /* the underline cursor the PC boots with */

/* The text modes of textmode (the BIOS video modes, C4350 the 43 or 50 row
   mode of the EGA or VGA in the 8x8 font). */
enum text_modes {
    LASTMODE = -1, /* the mode before the last textmode call */
    BW40 = 0, /* 40 x 25, black and white */
    C40 = 1, /* 40 x 25, colour */
    BW80 = 2, /* 80 x 25, black and white */
    C80 = 3, /* 80 x 25, colour */
    MONO = 7, /* 80 x 25, the monochrome adapter */
    C4350 = 64 /* 80 x 43 (EGA) or 80 x 50 (VGA), colour */
};

/* What gettextinfo reports. */
struct text_info {
    unsigned char winleft, wintop, winright, winbottom; /* the text window's corners, screen coordinates (1-based) */
    unsigned char attribute, normattr; /* the text attribute now, and the one found at the start (normvideo) */
    unsigned char currmode; /* the text mode (BW40 ... MONO, C4350 with more than 25 rows) */
    unsigned char screenheight, screenwidth; /* the screen's rows and columns */
    unsigned char curx, cury; /* the cursor's column and row in the window (1-based) */
};

/* 1 when a key waits (a key given back with ungetch counts), else 0, through
   DOS function 0Bh; the key stays in the buffer for getch. */
int kbhit(void);
/* Waits for a key and returns its character without echo (DOS function 07h,
   so Ctrl+C is a key like any other); an extended key gives 0, then its scan
   code at the next call. */
int getch(void);
/* getch, then the character is written as putch writes it; returns it. */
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
/* Writes the string as putch does (no '\n' translation); returns the last
   character written (0 for an empty string). */
int cputs(const char *str);
/* printf into the window through cputs (no '\n' translation); returns the
   number of characters written. */
int cprintf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
/* Reads a line: str[0] is the room for the text with its closing Enter, so
   at most str[0] - 1 characters are read; str[1] receives the count, the
   text follows from str[2] and is ended with NUL (str must hold str[0] + 2
   bytes). Reading ends with Enter or when str[0] - 1 characters are in.
   Backspace takes back a character. Returns &str[2]. With str[0] = 0
   nothing is read and only str[1] (0) is written. */
char *cgets(char *str);
/* Writes prompt, then reads up to 8 characters from the keyboard without
   echo until Enter (Backspace takes one back): a static buffer with them. */
char *getpass(const char *prompt);
/* scanf from the console: the characters are read as getche reads them
   (echoed at the cursor, a character given back by ungetch first) for as
   long as the format takes them; the one read past the last field is given
   back with ungetch, so the next read gets it. Returns the number of fields
   assigned. */
int cscanf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(scanf, 1, 2)))
#endif
    ;

/* Moves the cursor to (x, y) of the window; a place outside it is ignored. */
void gotoxy(int x, int y);
/* The cursor's column in the window (1 at its left edge). */
int wherex(void);
/* The cursor's row in the window (1 at its top row). */
int wherey(void);
/* Blanks the window in the current attribute; the cursor goes to (1, 1). */
void clrscr(void);
/* Blanks from the cursor to the right edge of the window; the cursor stays. */
void clreol(void);
/* Inserts a blank row, in the text attribute, at the cursor's row of the
   window: the rows below move down and the window's last row is lost. The
   cursor stays. */
void insline(void);
/* Deletes the cursor's row of the window: the rows below move up and the
   last row of the window is blanked in the text attribute. The cursor
   stays. */
void delline(void);

/* The attribute of what is written next: the foreground (0-15, BLINK
   added for blinking), the background (0-7), or both at once. textcolor
   sets the foreground and blink bits and keeps the background; what is on
   the screen already keeps its colours. */
void textcolor(int newcolor);
/* Sets the background (0-7, the attribute's bits 4-6) of what is written
   next and keeps its foreground and blink. */
void textbackground(int newcolor);
/* Sets the whole attribute of what is written next: foreground in bits 0-3,
   background in 4-6, blink in bit 7 (textattr(YELLOW + (BLUE << 4))). */
void textattr(int newattr);
/* Bright foreground: sets the intensity bit (08h) of the text attribute. */
void highvideo(void);
/* Dim foreground: clears the intensity bit of the text attribute. */
void lowvideo(void);
/* The text attribute found at the start: the one of the cell under the
   cursor when the console was first used. */
void normvideo(void);
/* Cursor shape: _NOCURSOR, _SOLIDCURSOR or _NORMALCURSOR (any other value
   is taken as _NORMALCURSOR), set through the video BIOS (function 01h) in
   the scan lines of the colour or monochrome adapter. */
void _setcursortype(int cur_t);

/* 1 (the start): console output past the window's bottom line scrolls the
   window up; 0: it stays on the bottom line and writes over it. */
extern int _wscroll;
/* Turbo C: 1 writes into video memory, 0 through the video BIOS; both give
   the same cells on the PC, so either value is right. */
extern int directvideo;
/* The text window, in screen coordinates; a window that does not fit the
   screen is ignored. The cursor goes to its (1, 1). */
void window(int left, int top, int right, int bottom);
/* Fills *r with the window, attributes, video mode, screen size and cursor
   (see struct text_info). */
void gettextinfo(struct text_info *r);

/* Sets the text mode: BW40, C40, BW80, C80 and MONO through the video
   BIOS's mode set (int 10h function 00h), C4350 as mode C80 with the 8x8
   font loaded (function 1112h), LASTMODE the mode before the last call.
   The text window becomes the whole screen; the attribute stays. */
void textmode(int newmode);
/* Copies the screen's cells from (left, top) to (right, bottom), screen
   coordinates, row by row into destin: two bytes per cell, the character
   then its attribute. Returns 1, or 0 (nothing copied) when the rectangle
   is not on the screen. gettext is the kit's quorvex_gettext behind the DOS
   name, apart from glibc's message catalogue gettext. */
int quorvex_gettext(int left, int top, int right, int bottom, void *destin);
#ifdef gettext
#undef gettext /* glibc's optimised message-catalogue form */
#endif
#define gettext quorvex_gettext /* Turbo C's gettext (see quorvex_gettext) */
/* Writes cells as gettext reads them from source into the rectangle
   (left, top) to (right, bottom), screen coordinates. Returns 1, or 0
   (nothing written) when the rectangle is not on the screen. */
int puttext(int left, int top, int right, int bottom, void *source);
/* Copies the rectangle (left, top) to (right, bottom) of the screen to the
   place whose upper left is (destleft, desttop), overlapping or not.
   Returns 1, or 0 (nothing moved) when either rectangle is off the screen. */
int movetext(int left, int top, int right, int bottom, int destleft, int desttop);

/* I/O ports, as in <dos.h>: the byte of port (0-255). */
int inp(unsigned port);
/* Writes the low byte of value to port and returns that byte. */
int outp(unsigned port, int value);

QUORVEX_DOS_END

#endif
