/* KONSOLE.C -- Fenster und Farben mit den Konsolroutinen von Turbo C. */
#include <conio.h>

int main()
{
    int c, i;

    textattr(0x07);
    clrscr();
    textattr(0x70);
    cprintf(" Kundendatei                                                          V1.0 ");
    window(5, 4, 44, 10);
    textbackground(BLUE);
    textcolor(YELLOW);
    clrscr();
    cprintf("Fenster 5,4 bis 44,10\r\n");
    textcolor(WHITE);
    for (i = 1; i <= 3; i++)
        cprintf("Zeile %d\r\n", i);
    gotoxy(20, 2);
    textcolor(LIGHTRED);
    cputs("rechts");
    gotoxy(1, 6);
    textcolor(LIGHTGREEN);
    cprintf("Taste: ");
    while (!kbhit())
        ;
    c = getch();
    cprintf("%c (%d) x=%d y=%d", c, c, wherex(), wherey());
    window(1, 1, 80, 25);
    gotoxy(1, 25);
    textattr(0x4F);
    cputs("Ende ");
    clreol();
    getch();
    return 0;
}
