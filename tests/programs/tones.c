/* tones: a program for DOS that sounds the speaker as the sound tests
   measure it: 440 Hz for 500 ms, 300 ms of silence, then a three-note
   melody (C, E, G, 200 ms each, one note straight after the other), then
   silence until it ends 400 ms later. */
#include <dos.h>

int main(void) {
    sound(440);
    delay(500);
    nosound();
    delay(300);
    sound(523);
    delay(200);
    sound(659);
    delay(200);
    sound(784);
    delay(200);
    nosound();
    delay(400);
    return 0;
}
