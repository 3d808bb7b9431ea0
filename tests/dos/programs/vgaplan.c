/* A program for DOS that writes the VGA's memory itself, as the games and
   demos of the time did: a byte at A000h in mode 13h, read back through
   int 10h function 0Dh; in mode 12h a row of the sixteen colours drawn
   through int 10h, then copied eight pixels a byte with write mode 1 (a
   read loads the latches, a write stores them in all four planes), and a
   pixel set through set/reset and the bit mask. Results on standard output. */
#include <stdio.h>
#include <dos.h>

static void set_mode(unsigned char mode)
{
    union REGS r;
    r.h.ah = 0x00;
    r.h.al = mode;
    int86(0x10, &r, &r);
}

static void put_pixel(int x, int y, int colour)
{
    union REGS r;
    r.h.ah = 0x0C;
    r.h.al = (unsigned char)colour;
    r.h.bh = 0;
    r.x.cx = (unsigned)x;
    r.x.dx = (unsigned)y;
    int86(0x10, &r, &r);
}

static int get_pixel(int x, int y)
{
    union REGS r;
    r.h.ah = 0x0D;
    r.h.bh = 0;
    r.x.cx = (unsigned)x;
    r.x.dx = (unsigned)y;
    int86(0x10, &r, &r);
    return r.h.al;
}

int main(void)
{
    unsigned char far *vga = (unsigned char far *)MK_FP(0xA000, 0);
    volatile unsigned char latch;
    int x;

    set_mode(0x13);
    vga[320 * 10 + 5] = 77;
    printf("13h: %d\n", get_pixel(5, 10));

    set_mode(0x12);
    for (x = 0; x < 16; ++x) put_pixel(x, 0, x);
    outportb(0x3CE, 5);
    outportb(0x3CF, 1); /* write mode 1 */
    for (x = 0; x < 2; ++x) vga[80 * 5 + x] = vga[x];
    outportb(0x3CF, 0);
    printf("copy:");
    for (x = 0; x < 16; ++x) printf(" %d", get_pixel(x, 5));
    printf("\n");

    outportb(0x3CE, 0);
    outportb(0x3CF, 12); /* set/reset: colour 12 */
    outportb(0x3CE, 1);
    outportb(0x3CF, 15); /* on every plane */
    outportb(0x3CE, 8);
    outportb(0x3CF, 0x80 >> 3); /* pixel 3 of the byte */
    latch = vga[80 * 5];
    vga[80 * 5] = latch;
    outportb(0x3CF, 0xFF);
    outportb(0x3CE, 1);
    outportb(0x3CF, 0);
    printf("set/reset: %d %d %d\n", get_pixel(2, 5), get_pixel(3, 5), get_pixel(4, 5));
    set_mode(0x03);
    return 0;
}
