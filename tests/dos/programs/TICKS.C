/* A tick counter on 1Ch, as games counted their speed: a busy loop ends
   after 18 ticks. "poll": the loop reads the time through int 1Ah as it
   waits; otherwise it computes without calling the PC. "delay": the
   handler counts while the program waits a second in delay(). "masked":
   with interrupts disabled for two seconds the handler counts nothing;
   enable() lets the one tick the controller kept in, then they go on. */
#include <dos.h>
#include <stdio.h>
#include <string.h>

static volatile unsigned ticks;
/* The saved vector as Turbo C programs wrote it in C too: (...). */
static void interrupt (*old_tick)(...);

static void interrupt count_tick(void)
{
    ++ticks;
    old_tick();
}

static unsigned long bios_count(void)
{
    union REGS r;
    r.h.ah = 0;
    int86(0x1A, &r, &r);
    return ((unsigned long)r.x.cx << 16) | r.x.dx;
}

int main(int argc, char *argv[])
{
    unsigned long start, end;
    int poll = argc > 1 && strcmp(argv[1], "poll") == 0;
    int wait = argc > 1 && strcmp(argv[1], "delay") == 0;
    int masked = argc > 1 && strcmp(argv[1], "masked") == 0;
    volatile unsigned long spins = 0;
    old_tick = getvect(0x1C);
    start = bios_count();
    setvect(0x1C, count_tick);
    if (masked) {
        unsigned during, after;
        disable();
        while (bios_count() - start < 36) ++spins;
        during = ticks;
        enable();
        after = ticks;
        while (ticks < after + 2) bios_count();
        setvect(0x1C, old_tick);
        printf("masked %u, at enable %u, then %s\n", during, after, ticks >= after + 2 ? "counting" : "stopped");
        return 0;
    }
    if (wait) {
        delay(1000);
        setvect(0x1C, old_tick);
        printf("during delay %s\n", ticks >= 17 && ticks <= 19 ? "18" : "other");
        return 0;
    }
    if (poll)
        while (ticks < 18) bios_count();
    else
        while (ticks < 18) ++spins;
    setvect(0x1C, old_tick);
    end = bios_count();
    printf("ticks %u\n", ticks);
    printf("bios %s\n", end - start >= 17 && end - start <= 20 ? "18" : "other");
    printf("restored %s\n", getvect(0x1C) == old_tick ? "yes" : "no");
    return 0;
}
