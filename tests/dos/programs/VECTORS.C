/* The vector table read and changed three ways: getvect/setvect, int 21h
   functions 25h/35h, and pokes at 0000:0070h (vector 1Ch). */
#include <dos.h>
#include <stdio.h>

static void interrupt mine(void) {}

static void vector_35h(int n, unsigned *seg, unsigned *off)
{
    union REGS r;
    struct SREGS s;
    segread(&s);
    r.h.ah = 0x35;
    r.h.al = n;
    int86x(0x21, &r, &r, &s);
    *seg = s.es;
    *off = r.x.bx;
}

int main(void)
{
    unsigned seg, off, mine_seg, mine_off;
    union REGS r;
    struct SREGS s;
    void interrupt (*old)() = getvect(0x1C);
    vector_35h(0x1C, &seg, &off);
    printf("bios 1Ch %s, poke %s\n", seg == 0xF000 ? "F000" : "elsewhere",
           (unsigned)peek(0, 0x70) == off && (unsigned)peek(0, 0x72) == seg ? "same" : "differs");
    setvect(0x1C, mine);
    vector_35h(0x1C, &mine_seg, &mine_off);
    printf("mine %s, poke %s\n", mine_seg != 0xF000 && mine_seg != 0 ? "program" : "wrong",
           (unsigned)peek(0, 0x70) == mine_off && (unsigned)peek(0, 0x72) == mine_seg ? "same" : "differs");
    /* Back through int 21h 25h: getvect gives the old pointer again. */
    segread(&s);
    s.ds = seg;
    r.x.dx = off;
    r.h.ah = 0x25;
    r.h.al = 0x1C;
    int86x(0x21, &r, &r, &s);
    printf("25h restores %s\n", getvect(0x1C) == old ? "yes" : "no");
    /* Poked in: getvect sees the program's handler. */
    poke(0, 0x70, mine_off);
    poke(0, 0x72, mine_seg);
    printf("poke sets %s\n", getvect(0x1C) == mine ? "yes" : "no");
    setvect(0x1C, old);
    /* An empty vector: int86 leaves the registers as they were. */
    setvect(0x66, 0);
    r.x.ax = 0x1234;
    int86(0x66, &r, &r);
    printf("empty %04X %s\n", r.x.ax, getvect(0x66) == 0 ? "null" : "set");
    return 0;
}
