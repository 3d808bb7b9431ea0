// The register-parameter form in C++ (Turbo C++): the handler's writes reach
// the int86 caller, and calling the saved old vector runs the PC's video
// service with the pseudo-registers.
#include <dos.h>
#include <stdio.h>

static void interrupt swap_regs(unsigned bp, unsigned di, unsigned si, unsigned ds, unsigned es, unsigned dx,
                                unsigned cx, unsigned bx, unsigned ax, unsigned ip, unsigned cs, unsigned flags)
{
    (void)bp; (void)di; (void)si; (void)ds; (void)es; (void)ip; (void)cs; (void)flags;
    unsigned t = ax;
    ax = bx;
    bx = t;
    cx = dx + 1;
}

int main()
{
    union REGS r;
    setvect(0x62, swap_regs);
    r.x.ax = 0x1111;
    r.x.bx = 0x2222;
    r.x.dx = 0x0041;
    int86(0x62, &r, &r);
    printf("c++ ax %04X bx %04X cx %04X\n", r.x.ax, r.x.bx, r.x.cx);
    void interrupt (*video)(...) = getvect(0x10);
    _AH = 0x02;  // the cursor to row 7, column 3
    _BH = 0;
    _DH = 7;
    _DL = 3;
    video();
    _AH = 0x03;  // where it is: DH row, DL column
    _DX = 0;
    video();
    printf("cursor %d %d\n", _DH, _DL);
    return 0;
}
