/* Ctrl+C and Ctrl+Break through DOS's 23h (ctrlbrk), and Ctrl+Break at the
   BIOS's 1Bh (an interrupt function), while the program reads the console
   through int 21h function 08h until a q. */
#include <dos.h>
#include <stdio.h>

static volatile int breaks, bios_breaks;
static void interrupt (*old_1b)();

static int on_break(void)
{
    ++breaks;
    return 1; /* go on */
}

static void interrupt bios_break(void)
{
    ++bios_breaks;
    old_1b();
}

int main(void)
{
    union REGS r;
    int read = 0;
    ctrlbrk(on_break);
    old_1b = getvect(0x1B);
    setvect(0x1B, bios_break);
    do {
        r.h.ah = 0x08;
        intdos(&r, &r);
        ++read;
    } while (r.h.al != 'q');
    setvect(0x1B, old_1b);
    printf("23h %d, 1Bh %d, read %d\n", breaks, bios_breaks, read);
    return 0;
}
