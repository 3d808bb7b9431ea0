/* A program for DOS that reaches the PC's memory as programs of the time
   did: a far pointer made by MK_FP in a file-scope initialiser, far pointers
   written as segment:offset constants into the colour screen (B800:0000 and
   the same cells as B000:8000), the BIOS tick count at 0040:006C and the
   shift flags at 0040:0017. Results are on standard output; the cells stay
   on the screen. */
#include <stdio.h>
#include <dos.h>
#include <bios.h>

char far *screen = MK_FP(0xB800, 0);
static unsigned char far *status_line = (unsigned char far *)MK_FP(0xB800, 24 * 160);

int main(void)
{
    char far *literal = (char far *)0xB8000000L;
    unsigned char far *mono_view = (unsigned char far *)0xB0008000;
    long ticks, again;

    literal[0] = 'F';
    literal[1] = 0x1E;
    mono_view[2] = 'G';
    mono_view[3] = 0x2F;
    screen[4] = 'H';
    screen[5] = 0x4F;
    status_line[0] = 'S';
    printf("same: %d %d\n", peekb(0xB800, 0) == 'F', peekb(0xB800, 2) == 'G');
    printf("fp: %04X:%04X %04X:%04X\n", FP_SEG(literal), FP_OFF(literal), FP_SEG(screen), FP_OFF(screen));

    delay(500);  /* the PC's clock runs on: the BIOS counts its ticks */
    ticks = *(long far *)0x0040006CL;
    printf("ticks: %d\n", ticks == *(long far *)MK_FP(0x40, 0x6C) && ticks > 0);
    delay(1000);
    again = *(long far *)0x0040006CL;
    printf("ticks later: %d\n", again - ticks >= 18 && again - ticks <= 19);

    *(unsigned char far *)0x00400017L |= 0x40; /* Caps Lock on, as the BIOS sees it */
    printf("caps: %d\n", (bioskey(2) & 0x40) != 0);
    return 0;
}
