/* clicks: a program for DOS that clicks the speaker 100,000 times as fast as
   it can (port 61h bits 0 and 1 on and off), for the test that the bell
   standing in for the speaker rings only a few times a second. */
#include <dos.h>

int main(void) {
    long i;
    for (i = 0; i < 100000L; ++i) {
        outportb(0x61, (unsigned char)(inportb(0x61) | 3));
        outportb(0x61, (unsigned char)(inportb(0x61) & ~3));
    }
    return 0;
}
