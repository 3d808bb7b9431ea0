/* <graph.h> of the DOS porting kit: Microsoft C's graphics library on the
   emulated PC's VGA. Text functions work in the text modes on the PC's text
   screen (and in graphics modes through the BIOS's characters); graphics
   functions in the VGA's graphics modes, drawn by the same rasterisers as
   the kit's <graphics.h>. The fonts of _registerfonts are built in: the
   Hershey stroked fonts under the .FON files' face names. */
#ifndef QUORVEX_DOS_GRAPH_H
#define QUORVEX_DOS_GRAPH_H

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

/* _setvideomode's modes. */
#define _DEFAULTMODE (-1) /* the mode the program started in */
#define _MAXRESMODE (-3) /* the graphics mode of the most pixels: _VRES16COLOR */
#define _MAXCOLORMODE (-2) /* the graphics mode of the most colours: _MRES256COLOR */
#define _TEXTBW40 0 /* 40 x 25 text, grey */
#define _TEXTC40 1 /* 40 x 25 text, colour */
#define _TEXTBW80 2 /* 80 x 25 text, grey */
#define _TEXTC80 3 /* 80 x 25 text, colour */
#define _MRES4COLOR 4 /* 320 x 200, 4 colours */
#define _MRESNOCOLOR 5 /* 320 x 200, 4 greys */
#define _HRESBW 6 /* 640 x 200, 2 colours */
#define _TEXTMONO 7 /* 80 x 25 text, monochrome adapter (not on this VGA) */
#define _HERCMONO 8 /* 720 x 348 Hercules (not on this VGA) */
#define _MRES16COLOR 13 /* 320 x 200, 16 colours */
#define _HRES16COLOR 14 /* 640 x 200, 16 colours */
#define _ERESNOCOLOR 15 /* 640 x 350 monochrome (not on this VGA) */
#define _ERESCOLOR 16 /* 640 x 350, 16 colours */
#define _VRES2COLOR 17 /* 640 x 480, 2 colours */
#define _VRES16COLOR 18 /* 640 x 480, 16 colours */
#define _MRES256COLOR 19 /* 320 x 200, 256 colours */
#define _ORESCOLOR 64 /* 640 x 400 Olivetti (not on this VGA) */

/* What _getvideoconfig reports. */
struct videoconfig {
    short numxpixels; /* pixels across (0 in a text mode) */
    short numypixels; /* pixels down (0 in a text mode) */
    short numtextcols; /* text columns */
    short numtextrows; /* text rows */
    short numcolors; /* colour indexes */
    short bitsperpixel; /* bits a pixel */
    short numvideopages; /* display pages */
    short mode; /* the mode now */
    short adapter; /* _VGA */
    short monitor; /* _ANALOGCOLOR */
    short memory; /* kilobytes of display memory */
};

/* Adapters and monitors of struct videoconfig. */
#define _MDPA 0x0001
#define _CGA 0x0002 /* an adapter of _getvideoconfig: CGA */
#define _EGA 0x0004 /* an adapter of _getvideoconfig: EGA */
#define _MCGA 0x0008 /* an adapter of _getvideoconfig: MCGA */
#define _VGA 0x0010 /* an adapter of _getvideoconfig: VGA (this PC's) */
#define _HGC 0x0020 /* an adapter of _getvideoconfig: Hercules */
#define _OCGA 0x0042 /* an adapter of _getvideoconfig: Olivetti CGA */
#define _OEGA 0x0044 /* an adapter of _getvideoconfig: Olivetti EGA */
#define _OVGA 0x0048 /* an adapter of _getvideoconfig: Olivetti VGA */
#define _MONO 0x0001 /* a monitor of _getvideoconfig: monochrome */
#define _COLOR 0x0002 /* a monitor of _getvideoconfig: colour */
#define _ENHCOLOR 0x0004 /* a monitor of _getvideoconfig: enhanced colour */
#define _ANALOGMONO 0x0008 /* a monitor of _getvideoconfig: analog monochrome */
#define _ANALOGCOLOR 0x0010 /* a monitor of _getvideoconfig: analog colour (this PC's) */
#define _ANALOG 0x0018 /* a monitor of _getvideoconfig: analog, monochrome or colour */

/* A point in pixels, and a text position (rows and columns from 1). */
struct xycoord {
    short xcoord, ycoord; /* the point's x and y in pixels */
};
struct rccoord { /* a text position */
    short row, col; /* the row and the column, from 1 */
};

/* Shapes: the outline, or the inside filled. */
#define _GBORDER 2
#define _GFILLINTERIOR 3 /* the shape filled in the fill colour and mask */

/* _clearscreen's areas. */
#define _GCLEARSCREEN 0 /* the whole screen */
#define _GVIEWPORT 1 /* the graphics viewport */
#define _GWINDOW 2 /* the text window */

/* _displaycursor, _wrapon, _scrolltextwindow, _settextrows. */
#define _GCURSOROFF 0
#define _GCURSORON 1 /* _displaycursor: the cursor shown */
#define _GWRAPOFF 0 /* _wrapon: text cut off at the window's edge */
#define _GWRAPON 1 /* _wrapon: text wrapped to the next line */
#define _GSCROLLUP 1 /* _scrolltextwindow: up one line */
#define _GSCROLLDOWN (-1) /* _scrolltextwindow: down one line */
#define _MAXTEXTROWS (-1) /* _settextrows: the most rows the mode has */

/* _putimage's and _setwritemode's actions. */
#define _GPSET 3 /* the image's colours */
#define _GPRESET 2 /* the image's colours inverted */
#define _GAND 1 /* the image ANDed with the screen */
#define _GOR 0 /* the image ORed with the screen */
#define _GXOR 4 /* the image XORed with the screen */

/* Colours for _remappalette and _setbkcolor: 0x00BBGGRR, 6 bits each. */
#define _BLACK 0x000000L
#define _BLUE 0x2a0000L /* a colour of _remappalette and _setbkcolor: blue */
#define _GREEN 0x002a00L /* a colour of _remappalette and _setbkcolor: green */
#define _CYAN 0x2a2a00L /* a colour of _remappalette and _setbkcolor: cyan */
#define _RED 0x00002aL /* a colour of _remappalette and _setbkcolor: red */
#define _MAGENTA 0x2a002aL /* a colour of _remappalette and _setbkcolor: magenta */
#define _BROWN 0x00152aL /* a colour of _remappalette and _setbkcolor: brown */
#define _WHITE 0x2a2a2aL /* a colour of _remappalette and _setbkcolor: white (light grey) */
#define _GRAY 0x151515L /* a colour of _remappalette and _setbkcolor: grey (dark grey) */
#define _LIGHTBLUE 0x3F1515L /* a colour of _remappalette and _setbkcolor: light blue */
#define _LIGHTGREEN 0x153f15L /* a colour of _remappalette and _setbkcolor: light green */
#define _LIGHTCYAN 0x3f3f15L /* a colour of _remappalette and _setbkcolor: light cyan */
#define _LIGHTRED 0x15153fL /* a colour of _remappalette and _setbkcolor: light red */
#define _LIGHTMAGENTA 0x3f153fL /* a colour of _remappalette and _setbkcolor: light magenta */
#define _YELLOW 0x153f3fL /* a colour of _remappalette and _setbkcolor: yellow */
#define _BRIGHTWHITE 0x3f3f3fL /* a colour of _remappalette and _setbkcolor: bright white */

/* What _getfontinfo reports of the font _setfont chose. */
struct _fontinfo {
    int type; /* 1: a vector (stroked) font */
    int ascent; /* pixels from the top to the baseline */
    int pixwidth; /* the width of a character (0: proportional) */
    int pixheight; /* the height of a character */
    int avgwidth; /* the average width of a character */
    char filename[81]; /* the .FON file it stands for */
    char facename[32]; /* its face name */
};

/* Modes and configuration. _setvideomode gives the text rows of the mode
   set, or 0 when the mode is not on this VGA. */
short _setvideomode(short mode);
short _setvideomoderows(short mode, short rows);
struct videoconfig far *_getvideoconfig(struct videoconfig far *config);
short _setactivepage(short page);
short _setvisualpage(short page);
short _getactivepage(void);
short _getvisualpage(void);

/* Text: the text window, the position in it, the colours and output. */
void _settextwindow(short row1, short col1, short row2, short col2);
void _gettextwindow(short far *row1, short far *col1, short far *row2, short far *col2);
struct rccoord _settextposition(short row, short col);
struct rccoord _gettextposition(void);
void _outtext(const char far *text);
void _outmem(const char far *text, short length);
short _settextcolor(short index);
short _gettextcolor(void);
long _setbkcolor(long color);
long _getbkcolor(void);
short _wrapon(short option);
short _displaycursor(short toggle);
short _settextcursor(short attr);
short _gettextcursor(void);
void _scrolltextwindow(short lines);
void _clearscreen(short area);
short _settextrows(short rows);

/* Graphics: colour, pixels, position, lines and shapes. Coordinates are
   the view's (the origin _setvieworg or _setviewport set). */
short _setcolor(short color);
short _getcolor(void);
short _setpixel(short x, short y);
short _getpixel(short x, short y);
struct xycoord _moveto(short x, short y);
struct xycoord _getcurrentposition(void);
short _lineto(short x, short y);
short _rectangle(short control, short x1, short y1, short x2, short y2);
short _ellipse(short control, short x1, short y1, short x2, short y2);
short _arc(short x1, short y1, short x2, short y2, short x3, short y3, short x4, short y4);
short _pie(short control, short x1, short y1, short x2, short y2, short x3, short y3, short x4, short y4);
short _polygon(short control, const struct xycoord far *points, short count);
short _floodfill(short x, short y, short boundary);
void _setfillmask(const unsigned char far *mask);
unsigned char far *_getfillmask(unsigned char far *mask);
void _setlinestyle(unsigned short mask);
unsigned short _getlinestyle(void);
short _setwritemode(short action);
short _getwritemode(void);
void _setviewport(short x1, short y1, short x2, short y2);
void _setcliprgn(short x1, short y1, short x2, short y2);
void _getcliprgn(short far *x1, short far *y1, short far *x2, short far *y2);
struct xycoord _setvieworg(short x, short y);
struct xycoord _setlogorg(short x, short y); /* the older name of _setvieworg */
struct xycoord _getviewcoord(short x, short y); /* physical to view coordinates */
struct xycoord _getlogcoord(short x, short y);
struct xycoord _getphyscoord(short x, short y); /* view to physical coordinates */

/* Palettes: pixel values mapped to colours (0x00BBGGRR). */
long _remappalette(short index, long color);
short _remapallpalette(const long far *colors);
short _selectpalette(short number);

/* Images: _imagesize's bytes hold what _getimage takes. */
long _imagesize(short x1, short y1, short x2, short y2);
void _getimage(short x1, short y1, short x2, short y2, char far *image);
void _putimage(short x, short y, char far *image, short action);

/* Fonts: the built-in faces courier, helv, tms rmn, script, modern and
   roman (_registerfonts gives their count), chosen by _setfont's options
   ("t'helv'h30w16b"), drawn at the graphics position by _outgtext. */
short _registerfonts(const char far *pathname);
void _unregisterfonts(void);
short _setfont(const char far *options);
short _getfontinfo(struct _fontinfo far *info);
void _outgtext(const char far *text);
short _getgtextextent(const char far *text);
struct xycoord _setgtextvector(short x, short y);

QUORVEX_DOS_END

#endif
