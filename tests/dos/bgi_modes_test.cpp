// The BGI's drivers and modes on the VGA, what it refuses and the error
// codes, the registered drivers and fonts, pages and palettes.
#include <cstdlib>
#include <cstring>
#include <string>

#include "bgi_picture.h"
#include "pc.h"
#include "host.h"
#include "vga_device.h"

// The program's own memory hooks, as a Turbo C program could define them:
// the library takes its graphics buffer through them.
namespace {
int getmem_calls = 0, freemem_calls = 0;
unsigned getmem_size = 0;
bool refuse_memory = false;
}  // namespace

extern "C" void* _graphgetmem(unsigned size) {
    ++getmem_calls;
    getmem_size = size;
    return refuse_memory ? nullptr : std::malloc(size);
}

extern "C" void _graphfreemem(void* ptr, unsigned size) {
    ++freemem_calls;
    EXPECT_EQ(size, getmem_size);
    std::free(ptr);
}

namespace {

struct BgiModes : ::testing::Test {
    HeadlessHost& host = pc_boot_headless();
    void SetUp() override { graphresult(); }  // an error an earlier test left
    void TearDown() override { closegraph(); }
};

TEST_F(BgiModes, DetectChoosesVgaHi) {
    int d = DETECT, m = 0;
    detectgraph(&d, &m);
    EXPECT_EQ(d, VGA);
    EXPECT_EQ(m, VGAHI);
    d = DETECT;
    initgraph(&d, &m, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(d, VGA);
    EXPECT_EQ(m, VGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(getmaxcolor(), 15);
    EXPECT_EQ(getgraphmode(), VGAHI);
    EXPECT_EQ(getmaxmode(), VGAHI);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 0x12);
    EXPECT_STREQ(getdrivername(), "EGAVGA");
    EXPECT_STREQ(getmodename(VGAHI), "640 x 480 VGA");
    EXPECT_EQ(getcolor(), WHITE);
}

struct ModeCase {
    int driver, mode;
    int maxx, maxy, maxcolor;
    uint8_t bios_mode;
};

const ModeCase mode_cases[] = {
    {CGA, CGAC0, 319, 199, 3, 0x04},      {CGA, CGAC3, 319, 199, 3, 0x04},   {CGA, CGAHI, 639, 199, 1, 0x06},
    {MCGA, MCGAC1, 319, 199, 3, 0x04},    {MCGA, MCGAMED, 639, 199, 1, 0x06}, {MCGA, MCGAHI, 639, 479, 1, 0x11},
    {EGA, EGALO, 639, 199, 15, 0x0E},     {EGA, EGAHI, 639, 349, 15, 0x10},  {EGA64, EGA64LO, 639, 199, 15, 0x0E},
    {EGA64, EGA64HI, 639, 349, 3, 0x10},  {VGA, VGALO, 639, 199, 15, 0x0E},  {VGA, VGAMED, 639, 349, 15, 0x10},
    {VGA, VGAHI, 639, 479, 15, 0x12},
};

TEST_F(BgiModes, EveryModeTheVgaHonours) {
    for (const ModeCase& c : mode_cases) {
        SCOPED_TRACE(testing::Message() << c.driver << "/" << c.mode);
        int d = c.driver, m = c.mode;
        initgraph(&d, &m, "c:\\turboc3\\bgi");
        ASSERT_EQ(graphresult(), grOk);
        EXPECT_EQ(d, c.driver);
        EXPECT_EQ(getmaxx(), c.maxx);
        EXPECT_EQ(getmaxy(), c.maxy);
        EXPECT_EQ(getmaxcolor(), c.maxcolor);
        EXPECT_EQ(pc_peekb(0x40, 0x49), c.bios_mode);
        putpixel(c.maxx, c.maxy, c.maxcolor);
        EXPECT_EQ(getpixel(c.maxx, c.maxy), unsigned(c.maxcolor));
        closegraph();
        EXPECT_EQ(pc_peekb(0x40, 0x49), 3);  // back to the text mode found
    }
}

struct RefusedCase {
    int driver, mode, error;
};

const RefusedCase refused_cases[] = {
    {IBM8514, IBM8514HI, grNotDetected}, {HERCMONO, HERCMONOHI, grNotDetected}, {ATT400, ATT400HI, grNotDetected},
    {PC3270, PC3270HI, grNotDetected},   {EGAMONO, EGAMONOHI, grNotDetected},   {VGA, 3, grInvalidMode},
    {CGA, 5, grInvalidMode},             {EGA, -1, grInvalidMode},              {42, 0, grInvalidDriver},
};

TEST_F(BgiModes, OtherHardwareIsRefusedThroughGraphresult) {
    for (const RefusedCase& c : refused_cases) {
        SCOPED_TRACE(testing::Message() << c.driver << "/" << c.mode);
        int d = c.driver, m = c.mode;
        initgraph(&d, &m, "");
        EXPECT_EQ(d, c.error);
        EXPECT_EQ(graphresult(), c.error);
        EXPECT_EQ(graphresult(), grOk);  // reading it resets it
        EXPECT_EQ(pc_peekb(0x40, 0x49), 3);  // the text mode stays
    }
    // A user's driver file cannot be loaded: the drivers are built in.
    const int mine = installuserdriver("SVGA256", nullptr);
    EXPECT_GE(mine, 11);
    int d = mine, m = 0;
    initgraph(&d, &m, "");
    EXPECT_EQ(graphresult(), grFileNotFound);
}

TEST_F(BgiModes, NothingDrawsBeforeInitgraph) {
    line(0, 0, 10, 10);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    EXPECT_EQ(getgraphmode(), grNoInitGraph);
}

struct MessageCase {
    int code;
    const char* text;
};

const MessageCase message_cases[] = {
    {grOk, "No error"},
    {grNoInitGraph, "(BGI) graphics not installed (use initgraph)"},
    {grNotDetected, "Graphics hardware not detected"},
    {grFileNotFound, "Device driver file not found"},
    {grInvalidDriver, "Invalid device driver file"},
    {grNoLoadMem, "Not enough memory to load driver"},
    {grNoScanMem, "Out of memory in scan fill"},
    {grNoFloodMem, "Out of memory in flood fill"},
    {grFontNotFound, "Font file not found"},
    {grNoFontMem, "Not enough memory to load font"},
    {grInvalidMode, "Invalid graphics mode for selected driver"},
    {grError, "Graphics error"},
    {grIOerror, "Graphics I/O error"},
    {grInvalidFont, "Invalid font file"},
    {grInvalidFontNum, "Invalid font number"},
    {grInvalidDeviceNum, "Invalid device number"},
    {grInvalidVersion, "Invalid version number"},
    {-16, "Graphics error #-16"},
};

TEST_F(BgiModes, ErrorMessages) {
    for (const MessageCase& c : message_cases) EXPECT_STREQ(grapherrormsg(c.code), c.text) << c.code;
}

TEST_F(BgiModes, LinkedDriversAndFontsRegister) {
    EXPECT_EQ(registerbgidriver(EGAVGA_driver), EGA);
    EXPECT_EQ(registerbgidriver(CGA_driver), CGA);
    EXPECT_EQ(registerfarbgidriver(EGAVGA_driver_far), EGA);
    EXPECT_EQ(registerbgifont(triplex_font), TRIPLEX_FONT);
    EXPECT_EQ(registerbgifont(small_font), SMALL_FONT);
    EXPECT_EQ(registerbgifont(sansserif_font), SANS_SERIF_FONT);
    EXPECT_EQ(registerbgifont(gothic_font), GOTHIC_FONT);
    EXPECT_EQ(registerfarbgifont(bold_font_far), BOLD_FONT);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(registerbgidriver(reinterpret_cast<void (*)(void)>(&cleardevice)), grInvalidDriver);
    EXPECT_EQ(graphresult(), grInvalidDriver);
    EXPECT_EQ(registerbgifont(reinterpret_cast<void (*)(void)>(&cleardevice)), grInvalidFont);
}

TEST_F(BgiModes, PagesWhereTheModeHasThem) {
    int d = EGA, m = EGALO;
    initgraph(&d, &m, "");
    setactivepage(1);
    EXPECT_EQ(graphresult(), grOk);
    putpixel(5, 5, RED);
    EXPECT_EQ(vga_read_pixel(5, 5, 1), RED);
    EXPECT_EQ(vga_read_pixel(5, 5, 0), 0);
    EXPECT_EQ(getpixel(5, 5), unsigned(RED));
    setvisualpage(3);
    EXPECT_EQ(graphresult(), grOk);
    setactivepage(4);
    EXPECT_EQ(graphresult(), grError);
    closegraph();
    d = VGA;
    m = VGAHI;
    initgraph(&d, &m, "");
    setactivepage(1);
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(BgiModes, PalettesReachThePaletteRegistersAndTheDac) {
    int d = VGA, m = VGAHI;
    initgraph(&d, &m, "");
    palettetype* def = getdefaultpalette();
    EXPECT_EQ(def->size, 16);
    EXPECT_EQ(def->colors[BROWN], EGA_BROWN);
    EXPECT_EQ(def->colors[WHITE], EGA_WHITE);
    setpalette(1, EGA_LIGHTRED);
    EXPECT_EQ(vga_get_palette_register(1), EGA_LIGHTRED);
    palettetype p;
    getpalette(&p);
    EXPECT_EQ(p.colors[1], EGA_LIGHTRED);
    setbkcolor(BLUE);
    EXPECT_EQ(getbkcolor(), BLUE);
    EXPECT_EQ(vga_get_palette_register(0), EGA_BLUE);
    setrgbpalette(EGA_BROWN, 0xFC, 0x80, 0x03);
    uint8_t r, g, b;
    vga_get_dac(EGA_BROWN, r, g, b);
    EXPECT_EQ(r, 63);
    EXPECT_EQ(g, 32);
    EXPECT_EQ(b, 0);
    // graphdefaults puts the palette back.
    graphdefaults();
    EXPECT_EQ(vga_get_palette_register(1), EGA_BLUE);
    EXPECT_EQ(vga_get_palette_register(0), EGA_BLACK);
    EXPECT_EQ(getpalettesize(), 16);
}

TEST_F(BgiModes, GraphicsBufferThroughTheProgramsMemoryHooks) {
    setgraphbufsize(8192);
    EXPECT_EQ(setgraphbufsize(8192), 8192u);
    const int gets = getmem_calls, frees = freemem_calls;
    int d = VGA, m = VGAHI;
    initgraph(&d, &m, "");
    EXPECT_EQ(getmem_calls, gets + 1);
    EXPECT_EQ(getmem_size, 8192u);
    initgraph(&d, &m, "");  // again while open: no second buffer
    EXPECT_EQ(getmem_calls, gets + 1);
    closegraph();
    EXPECT_EQ(freemem_calls, frees + 1);
    // No memory: initgraph fails as Borland's did.
    refuse_memory = true;
    d = VGA;
    initgraph(&d, &m, "");
    refuse_memory = false;
    EXPECT_EQ(d, grNoLoadMem);
    EXPECT_EQ(graphresult(), grNoLoadMem);
    EXPECT_EQ(pc_peekb(0x40, 0x49), 3);
}

TEST_F(BgiModes, BackgroundInTheTwoColourVgaModeIsPaletteEntryZero) {
    int d = MCGA, m = MCGAHI;
    initgraph(&d, &m, "");
    EXPECT_EQ(getpalettesize(), 2);
    setbkcolor(BLUE);
    EXPECT_EQ(vga_get_palette_register(0), EGA_BLUE);
    EXPECT_EQ(vga_get_palette_register(1), EGA_WHITE);
    setpalette(1, EGA_YELLOW);
    EXPECT_EQ(vga_get_palette_register(1), EGA_YELLOW);
}

struct RangeCase {
    int driver, lo, hi;
};

const RangeCase range_cases[] = {
    {CGA, CGAC0, CGAHI},     {MCGA, MCGAC0, MCGAHI},      {EGA, EGALO, EGAHI},       {EGA64, EGA64LO, EGA64HI},
    {VGA, VGALO, VGAHI},     {EGAMONO, EGAMONOHI, EGAMONOHI}, {IBM8514, IBM8514LO, IBM8514HI}, {ATT400, ATT400C0, ATT400HI},
    {HERCMONO, 0, 0},        {42, -1, -1},
};

TEST_F(BgiModes, ModeRangesOfEveryDriver) {
    for (const RangeCase& c : range_cases) {
        int lo = 99, hi = 99;
        getmoderange(c.driver, &lo, &hi);
        EXPECT_EQ(lo, c.lo) << c.driver;
        EXPECT_EQ(hi, c.hi) << c.driver;
    }
    int d = CGA, m = CGAC2;
    initgraph(&d, &m, "");
    int lo, hi;
    getmoderange(CURRENT_DRIVER, &lo, &hi);
    EXPECT_EQ(hi, CGAHI);
    EXPECT_EQ(getmaxmode(), CGAHI);
    EXPECT_STREQ(getdrivername(), "CGA");
    EXPECT_STREQ(getmodename(CGAHI), "640 x 200 CGA");
}

struct CgaCase {
    int mode, colour;
    uint32_t rgb;  // what the display shows the colour as
};

const CgaCase cga_cases[] = {
    {CGAC0, 1, 0x55FF55}, {CGAC0, 3, 0xFFFF55},  // light green ... yellow
    {CGAC1, 1, 0x55FFFF}, {CGAC1, 3, 0xFFFFFF},  // light cyan ... white
    {CGAC2, 2, 0xAA0000}, {CGAC2, 3, 0xAA5500},  // red, brown
    {CGAC3, 2, 0xAA00AA}, {CGAC3, 3, 0xAAAAAA},  // magenta, light grey
};

TEST_F(BgiModes, CgaPalettesShowTheirColours) {
    for (const CgaCase& c : cga_cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.colour);
        int d = CGA, m = c.mode;
        initgraph(&d, &m, "");
        putpixel(0, 0, c.colour);
        GraphicsFrame f;
        ASSERT_TRUE(vga_graphics_snapshot(f));
        EXPECT_EQ(f.rgb[f.index[0]], c.rgb);
        closegraph();
    }
}

TEST_F(BgiModes, AspectRatioOfAFourByThreeDisplay) {
    // 10000 * 4/3 * height / width, but the EGA's 350 lines (7750).
    const struct {
        int driver, mode, xasp;
    } cases[] = {{VGA, VGAHI, 10000}, {VGA, VGALO, 4167}, {CGA, CGAC0, 8333}, {CGA, CGAHI, 4167}, {EGA, EGAHI, 7750}};
    for (const auto& c : cases) {
        int d = c.driver, m = c.mode;
        initgraph(&d, &m, "");
        int xasp = 0, yasp = 0;
        getaspectratio(&xasp, &yasp);
        EXPECT_EQ(xasp, c.xasp) << c.driver << "/" << c.mode;
        EXPECT_EQ(yasp, 10000);
    }
}

}  // namespace
