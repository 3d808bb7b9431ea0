/* MENUE.C -- Fenster und Menues der Bibliothek aus C, dazu eigene
   int86-Aufrufe. */
#include <stdio.h>
#include <dos.h>
#include <quorvex.h>

int main()
{
    union REGS r;
    int wahl;
    char zeile[40];

    scr_init();
    scr_fill_colors(7, 1);
    menu_bar_setup(0, 7, "Datei", "Hilfe", NULL);
    win_open(" Info ", 20, 8, 60, 14, 14, 1, 1);
    win_println("Menue mit F10 oder Pfeilen");
    r.h.ah = 0x0F;                 /* eigener Aufruf: Videomodus */
    int86(0x10, &r, &r);
    sprintf(zeile, "Modus %d, %d Spalten", r.h.al, r.h.ah);
    win_println(zeile);
    wahl = menu_run("Neu", "Laden", "Ende", MENU_NEXT, "Info", NULL);
    win_close(win_count);
    sprintf(zeile, "Wahl %d", wahl);
    cur_goto(1, 20);
    scr_puts(zeile);
    r.h.ah = 0x00;                 /* auf eine Taste warten */
    int86(0x16, &r, &r);
    return 0;
}
