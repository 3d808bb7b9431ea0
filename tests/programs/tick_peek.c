/* A program of the time that times itself by the BIOS tick count alone: it
   reads 0040:006Ch through a far constant and calls nothing of the PC while
   it waits for five ticks to go by, as a benchmark of the time did. Built
   without optimisation, as the DOS compilers built it: an optimising
   compiler may read the count once and keep it.
   With the argument "poll" it asks kbhit() between its reads, as an idle
   main loop that shows a clock does: the count moves then too. */
#include <stdio.h>
#include <string.h>
#include <conio.h>
#include <dos.h>

int main(int argc, char **argv)
{
    long far *ticks = (long far *)0x0040006CL;
    long last, now;
    int moved = 0;
    int poll = argc > 1 && strcmp(argv[1], "poll") == 0;

    printf("counting ticks\n");
    last = *ticks;
    while (moved < 5) {
        if (poll && kbhit()) getch();
        now = *ticks;
        if (now != last) {
            ++moved;
            last = now;
        }
    }
    printf("five ticks went by\n");
    return 0;
}
