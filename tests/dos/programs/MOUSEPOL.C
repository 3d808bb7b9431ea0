/* A loop that polls the mouse driver until the left button is down, then
   until it is up again, as programs of the time waited for a click. */
#include <dos.h>
#include <stdio.h>

static int buttons(void)
{
    union REGS r;
    r.x.ax = 3;
    int86(0x33, &r, &r);
    return r.x.bx;
}

int main(void)
{
    union REGS r;
    long polls_down = 0, polls_up = 0;
    r.x.ax = 0;
    int86(0x33, &r, &r);
    if (r.x.ax != 0xFFFF) {
        printf("no mouse\n");
        return 1;
    }
    while (!(buttons() & 1)) ++polls_down;
    while (buttons() & 1) ++polls_up;
    printf("down after %s, up after %s\n", polls_down > 0 ? "polls" : "none", polls_up > 0 ? "polls" : "none");
    return 0;
}
