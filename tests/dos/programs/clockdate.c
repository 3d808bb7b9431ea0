/* A program that shows the date and the time and shuffles, as programs of
   the time did from the PC's clock: getdate, gettime, time() with
   localtime, DOS functions 2Ah and 2Ch, the BIOS tick count (int 1Ah), randomize
   and srand(time(NULL)). The results are on standard output and the date
   on the screen's row 10. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <dos.h>
#include <conio.h>

int main(void)
{
    struct date d;
    struct time t;
    union REGS r;
    time_t now;
    struct tm *lt;
    long ticks;
    int a, b;
    getdate(&d);
    gettime(&t);
    printf("getdate: %04d-%02d-%02d\n", d.da_year, d.da_mon, d.da_day);
    printf("gettime: %02d:%02d\n", t.ti_hour, t.ti_min);
    now = time(NULL);
    lt = localtime(&now);
    printf("time: %04d-%02d-%02d %02d:%02d\n", lt->tm_year + 1900, lt->tm_mon + 1, lt->tm_mday, lt->tm_hour,
           lt->tm_min);
    r.h.ah = 0x2A;
    intdos(&r, &r);
    printf("int 21h 2Ah: %u-%02u-%02u day %u\n", r.x.cx, r.h.dh, r.h.dl, r.h.al);
    r.h.ah = 0x2C;
    intdos(&r, &r);
    printf("int 21h 2Ch: %02u:%02u\n", r.h.ch, r.h.cl);
    r.h.ah = 0x00;
    int86(0x1A, &r, &r);
    ticks = ((long)r.x.cx << 16) | r.x.dx;
    printf("ticks: hour %ld\n", ticks / 65543L);
    randomize();
    a = random(10000);
    srand((unsigned)time(NULL));
    b = rand();
    printf("random: %d %d\n", a, b);
    gotoxy(1, 10);
    cprintf("Today is %02d-%02d-%04d", d.da_mon, d.da_day, d.da_year);
    return 0;
}
