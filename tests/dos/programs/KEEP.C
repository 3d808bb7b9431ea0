/* A resident program: it hooks 1Ch and stays with keep(). Its handler goes
   on counting; what it counted is printed when the PC ends it. */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>

static volatile unsigned ticks;

static void interrupt count_tick(void)
{
    ++ticks;
}

static void report(void)
{
    printf("resident ticks %s\n", ticks >= 17 && ticks <= 20 ? "18" : "other");
}

int main(void)
{
    atexit(report);
    setvect(0x1C, count_tick);
    keep(3, 256);
    printf("keep returned\n");
    return 1;
}
