/* BILDSCHM.C -- Rahmen direkt in den Bildschirmspeicher, Tasten ueber
   int 16h. Taste 01h fragt ab (Zero-Flag gesetzt: keine Taste), 00h holt.
   ESC beendet. */
#include <dos.h>

#define SP 80
#define ATTR 0x1E               /* gelb auf blau */
#define RAHMEN 0x1F             /* weiss auf blau */

char far *bild;

void zeichen(int x, int y, int c, int a)
{
    char far *p;
    p = bild + ((y - 1) * SP + (x - 1)) * 2;
    p[0] = (char)c;
    p[1] = (char)a;
}

void text(int x, int y, char *s, int a)
{
    while (*s)
        zeichen(x++, y, *s++, a);
}

void rahmen(int x1, int y1, int x2, int y2)
{
    int i, j;
    for (j = y1; j <= y2; j++)
        for (i = x1; i <= x2; i++)
            zeichen(i, j, ' ', RAHMEN);
    for (i = x1 + 1; i < x2; i++) {
        zeichen(i, y1, 0xCD, RAHMEN);
        zeichen(i, y2, 0xCD, RAHMEN);
    }
    for (j = y1 + 1; j < y2; j++) {
        zeichen(x1, j, 0xBA, RAHMEN);
        zeichen(x2, j, 0xBA, RAHMEN);
    }
    zeichen(x1, y1, 0xC9, RAHMEN);
    zeichen(x2, y1, 0xBB, RAHMEN);
    zeichen(x1, y2, 0xC8, RAHMEN);
    zeichen(x2, y2, 0xBC, RAHMEN);
}

int main()
{
    union REGS r;
    int taste, n;
    unsigned long warten;
    char zahl[8];

    r.h.ah = 0x00;              /* Modus 3: 80x25 Farbe, Bildschirm leer */
    r.h.al = 0x03;
    int86(0x10, &r, &r);

    bild = MK_FP(0xB800, 0);
    bild[0] = 'A';
    bild[1] = ATTR;
    rahmen(10, 5, 50, 12);
    text(12, 6, "Direkt in B800:0000", ATTR);
    text(12, 8, "Taste druecken (ESC Ende)", ATTR);

    n = 0;
    for (;;) {
        warten = 0;
        for (;;) {
            r.h.ah = 0x01;
            int86(0x16, &r, &r);
            if (!(r.x.flags & 0x40))
                break;          /* ZF geloescht: eine Taste wartet */
            warten++;
        }
        r.h.ah = 0x00;
        int86(0x16, &r, &r);
        taste = r.h.al;
        if (taste == 27)
            break;
        n++;
        zeichen(12 + n, 10, taste, ATTR);
        zahl[0] = (char)('0' + n % 10);
        zahl[1] = 0;
        text(48, 10, zahl, RAHMEN);
        if (warten == 0)
            text(12, 11, "Taste war schon da  ", RAHMEN);
        else
            text(12, 11, "Taste nach Warten   ", RAHMEN);
    }
    text(12, 8, "Ende.                    ", ATTR);
    return 0;
}
