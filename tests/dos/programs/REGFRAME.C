/* Interrupt functions that name their registers: what they write reaches
   the interrupted int86 call. Turbo C's order at 60h, Microsoft C's at 61h
   (which chains to 60h with _chain_intr after changing CX). */
#include <dos.h>
#include <stdio.h>

static void interrupt add_regs(unsigned bp, unsigned di, unsigned si, unsigned ds, unsigned es, unsigned dx,
                               unsigned cx, unsigned bx, unsigned ax, unsigned ip, unsigned cs,
                               unsigned flags)
{
    (void)bp; (void)ds; (void)es; (void)ip; (void)cs;
    ax = bx + cx;
    dx = ax ^ 0xFFFF;
    si = di + 1;
    flags |= 1;
}

static void _interrupt _far ms_handler(unsigned _es, unsigned _ds, unsigned _di, unsigned _si, unsigned _bp,
                                       unsigned _sp, unsigned _bx, unsigned _dx, unsigned _cx, unsigned _ax,
                                       unsigned _ip, unsigned _cs, unsigned _flags)
{
    (void)_es; (void)_ds; (void)_di; (void)_si; (void)_bp; (void)_sp; (void)_dx; (void)_ax;
    (void)_ip; (void)_cs; (void)_flags;
    _cx = _bx * 2;
    _chain_intr(getvect(0x60));
    _cx = 0; /* never reached */
}

int main(void)
{
    union REGS r;
    setvect(0x60, add_regs);
    setvect(0x61, ms_handler);
    r.x.ax = 0;
    r.x.bx = 0x1000;
    r.x.cx = 0x0234;
    r.x.di = 0x4000;
    r.x.flags = 0;
    int86(0x60, &r, &r);
    printf("turbo ax %04X dx %04X si %04X carry %d\n", r.x.ax, r.x.dx, r.x.si, r.x.cflag);
    r.x.ax = 0;
    r.x.bx = 0x0100;
    r.x.cx = 0x0001;
    r.x.di = 0x0007;
    r.x.flags = 0;
    int86(0x61, &r, &r);
    printf("msc ax %04X cx %04X si %04X carry %d\n", r.x.ax, r.x.cx, r.x.si, r.x.cflag);
    return 0;
}
