/* <graphics.h> of the DOS porting kit: Borland's Graphics Interface (BGI)
   of Turbo C / Turbo C++ / Borland C++ on the emulated PC's VGA. The CGA,
   MCGA, EGA, EGA64 and VGA drivers are built in (any driver path is taken);
   the drivers of other hardware (IBM 8514, Hercules, AT&T 400, 3270) find
   none and initgraph reports grNotDetected, as theirs did on a VGA. The
   stroked fonts are built in too, drawn from the Hershey stroke fonts.

   Coordinates are relative to the viewport; with clipping on, nothing is
   drawn outside it. Every routine works on the active page. */
#ifndef QUORVEX_DOS_GRAPHICS_H
#define QUORVEX_DOS_GRAPHICS_H

#include "_dos_kit.h"

QUORVEX_DOS_BEGIN

/* What graphresult reports (and grapherrormsg explains). */
enum graphics_errors {
    grOk = 0, /* no error */
    grNoInitGraph = -1, /* graphics not initialised (initgraph not called) */
    grNotDetected = -2, /* no graphics hardware for the driver asked for */
    grFileNotFound = -3, /* a driver that is not built in (a user driver's file) */
    grInvalidDriver = -4, /* not a driver of this library */
    grNoLoadMem = -5, /* not enough memory to load the driver */
    grNoScanMem = -6, /* out of memory in a scan fill */
    grNoFloodMem = -7, /* out of memory in a flood fill */
    grFontNotFound = -8, /* a font that is not built in (a user font's file) */
    grNoFontMem = -9, /* not enough memory to load the font */
    grInvalidMode = -10, /* a mode the driver does not have */
    grError = -11, /* a graphics error (a page the mode lacks, ...) */
    grIOerror = -12, /* a graphics I/O error */
    grInvalidFont = -13, /* not a font of this library */
    grInvalidFontNum = -14, /* a font number out of range */
    grInvalidDeviceNum = -15, /* a device number out of range */
    grInvalidVersion = -18 /* a driver or font of another version */
};

/* The drivers initgraph and detectgraph know. */
enum graphics_drivers {
    DETECT = 0, /* find the best driver and mode: on the VGA, VGA / VGAHI */
    CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMONO = 5, IBM8514 = 6,
    HERCMONO = 7, ATT400 = 8, VGA = 9, PC3270 = 10,
    CURRENT_DRIVER = -1 /* getmoderange: the driver in use */
};

/* The modes of each driver. */
enum graphics_modes {
    CGAC0 = 0, CGAC1 = 1, CGAC2 = 2, CGAC3 = 3, /* 320 x 200, 4 colours, CGA palettes 0-3 */
    CGAHI = 4, /* 640 x 200, 2 colours */
    MCGAC0 = 0, MCGAC1 = 1, MCGAC2 = 2, MCGAC3 = 3, /* 320 x 200, 4 colours */
    MCGAMED = 4, /* 640 x 200, 2 colours */
    MCGAHI = 5, /* 640 x 480, 2 colours */
    EGALO = 0, /* 640 x 200, 16 colours, 4 pages */
    EGAHI = 1, /* 640 x 350, 16 colours, 2 pages */
    EGA64LO = 0, /* 640 x 200, 16 colours, 1 page */
    EGA64HI = 1, /* 640 x 350, 4 colours, 1 page */
    EGAMONOHI = 3, /* 640 x 350 monochrome (not on the VGA's colour display) */
    HERCMONOHI = 0, /* 720 x 348 (no Hercules card here) */
    ATT400C0 = 0, ATT400C1 = 1, ATT400C2 = 2, ATT400C3 = 3, ATT400MED = 4, ATT400HI = 5,
    VGALO = 0, /* 640 x 200, 16 colours, 4 pages */
    VGAMED = 1, /* 640 x 350, 16 colours, 2 pages */
    VGAHI = 2, /* 640 x 480, 16 colours, 1 page */
    PC3270HI = 0,
    IBM8514LO = 0, IBM8514HI = 1
};

#ifndef __COLORS
#define __COLORS /* set once enum COLORS is declared (conio.h's is the same enum) */
/* The 16 colours of the EGA / VGA default palette (conio.h's COLORS too). */
enum COLORS {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
#endif

/* The colours 1-3 of the CGA's four palettes (colour 0 is the background). */
enum CGA_COLORS {
    CGA_LIGHTGREEN = 1, CGA_LIGHTRED = 2, CGA_YELLOW = 3, /* palette C0 */
    CGA_LIGHTCYAN = 1, CGA_LIGHTMAGENTA = 2, CGA_WHITE = 3, /* palette C1 */
    CGA_GREEN = 1, CGA_RED = 2, CGA_BROWN = 3, /* palette C2 */
    CGA_CYAN = 1, CGA_MAGENTA = 2, CGA_LIGHTGRAY = 3 /* palette C3 */
};

/* The 64 colours of the EGA's palette (setpalette's values), by name. */
enum EGA_COLORS {
    EGA_BLACK = 0, EGA_BLUE = 1, EGA_GREEN = 2, EGA_CYAN = 3, EGA_RED = 4, EGA_MAGENTA = 5,
    EGA_BROWN = 20, EGA_LIGHTGRAY = 7, EGA_DARKGRAY = 56, EGA_LIGHTBLUE = 57, EGA_LIGHTGREEN = 58,
    EGA_LIGHTCYAN = 59, EGA_LIGHTRED = 60, EGA_LIGHTMAGENTA = 61, EGA_YELLOW = 62, EGA_WHITE = 63
};

/* setlinestyle's styles; USERBIT_LINE takes the 16-bit pattern given. */
enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
/* setlinestyle's thickness: 1 or 3 pixels. */
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };

/* settextstyle's fonts: the 8 x 8 bitmap and the stroked fonts. */
enum font_names {
    DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3, GOTHIC_FONT = 4,
    SCRIPT_FONT = 5, SIMPLEX_FONT = 6, TRIPLEX_SCR_FONT = 7, COMPLEX_FONT = 8,
    EUROPEAN_FONT = 9, BOLD_FONT = 10
};
#define HORIZ_DIR 0 /* text left to right */
#define VERT_DIR 1 /* text bottom to top (turned 90 degrees anticlockwise) */
#define USER_CHAR_SIZE 0 /* settextstyle's size: the one setusercharsize set */

/* setfillstyle's patterns; USER_FILL is setfillpattern's. */
enum fill_patterns {
    EMPTY_FILL, /* the background colour */
    SOLID_FILL, /* the fill colour */
    LINE_FILL, /* --- */
    LTSLASH_FILL, /* /// */
    SLASH_FILL, /* /// thick */
    BKSLASH_FILL, /* \\\ thick */
    LTBKSLASH_FILL, /* \\\ */
    HATCH_FILL, /* light hatch */
    XHATCH_FILL, /* heavy cross hatch */
    INTERLEAVE_FILL, /* interleaving lines */
    WIDE_DOT_FILL, /* widely spaced dots */
    CLOSE_DOT_FILL, /* closely spaced dots */
    USER_FILL /* setfillpattern's 8 x 8 pattern */
};

/* putimage's operations (setwritemode takes COPY_PUT and XOR_PUT). */
enum putimage_ops { COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT };

/* settextjustify's values. */
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

#define MAXCOLORS 15 /* the most palette entries less one */

/* A palette: its size and each entry's colour (setpalette's values). */
struct palettetype {
    unsigned char size; /* the number of entries in colors */
    signed char colors[MAXCOLORS + 1]; /* each entry's colour, a setpalette value */
};

/* What getlinesettings reports. */
struct linesettingstype {
    int linestyle; /* the line style, one of line_styles */
    unsigned upattern; /* the 16-bit pattern of USERBIT_LINE */
    int thickness; /* the thickness, one of line_widths */
};

/* What gettextsettings reports. */
struct textsettingstype {
    int font; /* the font, one of font_names */
    int direction; /* HORIZ_DIR or VERT_DIR */
    int charsize; /* the character size (USER_CHAR_SIZE: setusercharsize's) */
    int horiz; /* the horizontal justification: LEFT_TEXT, CENTER_TEXT or RIGHT_TEXT */
    int vert; /* the vertical justification: BOTTOM_TEXT, CENTER_TEXT or TOP_TEXT */
};

/* What getfillsettings reports. */
struct fillsettingstype {
    int pattern; /* the fill pattern, one of fill_patterns */
    int color; /* the fill colour */
};

/* A point of drawpoly's and fillpoly's arrays. */
struct pointtype {
    int x, y; /* the point's x and y in pixels */
};

/* What getviewsettings reports: the viewport in screen coordinates. */
struct viewporttype {
    int left, top, right, bottom; /* the left, top, right and bottom edges of the viewport in screen pixels */
    int clip; /* nonzero while clipping to the viewport is on */
};

/* What getarccoords reports of the last arc: its centre and end points. */
struct arccoordstype {
    int x, y; /* the centre of the arc */
    int xstart, ystart, xend, yend; /* the arc's starting point (xstart, ystart) and ending point (xend, yend) */
};

/* Starting and ending: initgraph finds the driver (DETECT) or takes the one
   asked for, sets its mode and the defaults; *graphdriver comes back as the
   driver, or the error code when it failed (graphresult says it too). The
   path is where the .BGI files lay: the drivers are built in, so any path
   does. */
void initgraph(int far *graphdriver, int far *graphmode, const char far *pathtodriver);
/* The driver and mode DETECT would take: VGA and VGAHI on the emulated PC. */
void detectgraph(int far *graphdriver, int far *graphmode);
/* Back to the text mode found at initgraph; graphics end. */
void closegraph(void);
/* The text mode found at initgraph, graphics kept for setgraphmode. */
void restorecrtmode(void);
/* The mode `mode` of the driver in use, screen cleared and defaults set. */
void setgraphmode(int mode);
/* The mode in use, or the error grNoInitGraph. */
int getgraphmode(void);
/* Every setting back to initgraph's (viewport, colours, styles, palette, CP). */
void graphdefaults(void);
/* The last error code; it is reset to grOk by the call. */
int graphresult(void);
/* The message of error code `errorcode`. */
char *grapherrormsg(int errorcode);
/* The driver's name ("EGAVGA", "CGA", ...). */
char *getdrivername(void);
/* The name of mode `mode_number` of the driver in use ("640 x 480 VGA"). */
char *getmodename(int mode_number);
/* The lowest and highest mode of `graphdriver` (CURRENT_DRIVER: the one in use). */
void getmoderange(int graphdriver, int far *lomode, int far *himode);
/* The highest mode of the driver in use. */
int getmaxmode(void);
/* A driver of the user's (a .BGI file); its number, which initgraph refuses
   with grFileNotFound since only the built-in drivers can run. */
int installuserdriver(const char far *name, int (*detect)(void));
/* A font of the user's (a .CHR file); its number, which settextstyle refuses
   with grFontNotFound since only the built-in fonts can be drawn. */
int installuserfont(const char far *name);
/* A linked-in driver or font (EGAVGA_driver, triplex_font, ...): its
   number, or grInvalidDriver / grInvalidFont for anything else. */
int registerbgidriver(void (*driver)(void));
int registerfarbgidriver(void far *driver);
int registerbgifont(void (*font)(void));
int registerfarbgifont(void far *font);
/* The size of the fill buffer (the old size comes back); the fills here need none. */
unsigned setgraphbufsize(unsigned bufsize);
/* The graphics library's memory: a program may define its own, as with Turbo C. */
void far *_graphgetmem(unsigned size);
void _graphfreemem(void far *ptr, unsigned size);

/* The drivers and fonts a program links (registerbgidriver's arguments). */
void CGA_driver(void);
void EGAVGA_driver(void);
void IBM8514_driver(void);
void Herc_driver(void);
void ATT_driver(void);
void PC3270_driver(void);
extern int far CGA_driver_far[];
extern int far EGAVGA_driver_far[];
extern int far IBM8514_driver_far[];
extern int far Herc_driver_far[];
extern int far ATT_driver_far[];
extern int far PC3270_driver_far[];
void triplex_font(void);
void small_font(void);
void sansserif_font(void);
void gothic_font(void);
void script_font(void);
void simplex_font(void);
void triplex_scr_font(void);
void complex_font(void);
void european_font(void);
void bold_font(void);
extern int far triplex_font_far[];
extern int far small_font_far[];
extern int far sansserif_font_far[];
extern int far gothic_font_far[];
extern int far script_font_far[];
extern int far simplex_font_far[];
extern int far triplex_scr_font_far[];
extern int far complex_font_far[];
extern int far european_font_far[];
extern int far bold_font_far[];

/* The screen. */
int getmaxx(void); /* the rightmost x (screen coordinates) */
int getmaxy(void); /* the lowest y */
int getmaxcolor(void); /* the highest colour number */
int getpalettesize(void); /* the palette's entries */
void getaspectratio(int far *xasp, int far *yasp); /* a pixel's width : height as xasp : yasp */
void setaspectratio(int xasp, int yasp); /* what circles take as the aspect ratio */
void cleardevice(void); /* the page in the background colour, CP at (0, 0) */
void setactivepage(int page); /* the page drawn on */
void setvisualpage(int page); /* the page shown */

/* Viewports. */
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(struct viewporttype far *viewport);
void clearviewport(void); /* the viewport in the background colour, CP at (0, 0) */

/* Colours and palettes. */
void setcolor(int color); /* the drawing colour */
int getcolor(void);
void setbkcolor(int color); /* palette entry 0 takes palette colour `color` */
int getbkcolor(void);
void setpalette(int colornum, int color);
void setallpalette(const struct palettetype far *palette);
void getpalette(struct palettetype far *palette);
struct palettetype far *getdefaultpalette(void);
void setrgbpalette(int colornum, int red, int green, int blue); /* the DAC entry (VGA, IBM 8514) */

/* Pixels. */
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);

/* Lines and the current position (CP). */
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(struct linesettingstype far *lineinfo);
void setwritemode(int mode); /* COPY_PUT or XOR_PUT, for lines */
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void linerel(int dx, int dy);
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx(void);
int gety(void);
void rectangle(int left, int top, int right, int bottom);
void drawpoly(int numpoints, const int far *polypoints);

/* Curves: angles in degrees anticlockwise from 3 o'clock. */
void arc(int x, int y, int stangle, int endangle, int radius);
void circle(int x, int y, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void getarccoords(struct arccoordstype far *arccoords);

/* Fills: the fill pattern and colour, outlines in the drawing colour. */
void setfillstyle(int pattern, int color);
void setfillpattern(const char far *upattern, int color);
void getfillpattern(char far *pattern);
void getfillsettings(struct fillsettingstype far *fillinfo);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void fillpoly(int numpoints, const int far *polypoints);
void fillellipse(int x, int y, int xradius, int yradius);
void pieslice(int x, int y, int stangle, int endangle, int radius);
void sector(int x, int y, int stangle, int endangle, int xradius, int yradius);
void floodfill(int x, int y, int border);

/* Images: two 16-bit words (width - 1, height - 1), then the rows. */
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void far *bitmap);
void putimage(int left, int top, const void far *bitmap, int op);

/* Text. */
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void setusercharsize(int multx, int divx, int multy, int divy);
void gettextsettings(struct textsettingstype far *texttypeinfo);
int textheight(const char far *textstring);
int textwidth(const char far *textstring);
void outtext(const char far *textstring);
void outtextxy(int x, int y, const char far *textstring);

QUORVEX_DOS_END

#endif
