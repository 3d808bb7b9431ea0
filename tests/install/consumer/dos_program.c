/* A program written for DOS, built against the installed DOS kit: video
   memory through MK_FP, a key through int 16h, the console routines and a
   window of the library. */
#include <stdio.h>
#include <dos.h>
#include <conio.h>
#include <quorvex.h>

int main()
{
    union REGS r;
    char far *v;

    v = MK_FP(0xB800, 0);
    v[0] = 'D';
    v[1] = 0x1E;
    gotoxy(3, 2);
    textattr(0x4F);
    cputs("OS");
    r.h.ah = 0x00;
    int86(0x16, &r, &r);
    printf("cell=%c%c attr=%02X key=%c wherex=%d windows=%d\n", v[0], pc_peekb(0xB800, 164),
           (unsigned char)v[165], r.h.al, wherex(), win_count);
    return 0;
}
