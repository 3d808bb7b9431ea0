/* DOSGOTO.C -- nur <stdio.h> und <dos.h>: gotoxy selbst ueber int 10h,
   Ausgabe mit printf, Warten mit int 21h Funktion 08h. */
#include <stdio.h>
#include <dos.h>

void gotoxy(int x, int y)
{
    union REGS r;
    r.h.ah = 2;
    r.h.bh = 0;
    r.h.dl = (unsigned char)(x - 1);
    r.h.dh = (unsigned char)(y - 1);
    int86(0x10, &r, &r);
}

int getche(void)
{
    union REGS r;
    r.h.ah = 1;
    intdos(&r, &r);
    return r.h.al;
}

int main()
{
    union REGS r;
    int c;

    gotoxy(10, 3);
    printf("Hallo von DOS\n");
    fflush(stdout);
    r.h.ah = 0x08;
    intdos(&r, &r);
    c = r.h.al;
    gotoxy(10, 5);
    printf("Taste %c\n", c);
    fflush(stdout);
    gotoxy(10, 6);
    c = getche();
    gotoxy(10, 7);
    r.h.ah = 0x02;
    r.h.dl = (unsigned char)c;
    intdos(&r, &r);
    r.h.ah = 0x08;
    intdos(&r, &r);
    return 0;
}
