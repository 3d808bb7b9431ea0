/* A keyboard handler on 09h that reads the scan code at port 60h. With
   "chain" it chains to the BIOS, which puts the key into its buffer;
   without, it acknowledges the key and ends the interrupt itself, and the
   BIOS buffer stays empty. With "busy" it computes without calling the PC
   until its handler has seen two keys. */
#include <bios.h>
#include <dos.h>
#include <stdio.h>
#include <string.h>

static void interrupt (*old_keyboard)();
static volatile int makes, breaks;
static volatile unsigned char last_make;
static int chain;

static void interrupt keyboard(void)
{
    unsigned char code = inportb(0x60);
    if (code & 0x80)
        ++breaks;
    else {
        ++makes;
        last_make = code;
    }
    if (chain) {
        old_keyboard();
    } else {
        unsigned char gate = inportb(0x61);
        outportb(0x61, gate | 0x80);
        outportb(0x61, gate);
        outportb(0x20, 0x20);
    }
}

int main(int argc, char *argv[])
{
    int waited = 0, busy = argc > 1 && strcmp(argv[1], "busy") == 0;
    volatile unsigned long spins = 0;
    chain = argc > 1 && strcmp(argv[1], "chain") == 0;
    old_keyboard = getvect(9);
    setvect(9, keyboard);
    if (busy)
        while (makes < 2) ++spins;
    else
        while (makes < 2 && waited++ < 100) delay(10);
    setvect(9, old_keyboard);
    printf("makes %d breaks %d last %02X\n", makes, breaks, last_make);
    if (bioskey(1)) {
        int first = bioskey(0);
        int second = bioskey(0);
        printf("buffer %c%c\n", first & 0xFF, second & 0xFF);
    } else {
        printf("buffer empty\n");
    }
    return 0;
}
