/* A program that plays a short melody on the speaker, as games of the time
   did: sound and delay, nosound and a rest, and waits for a key at the end.
   The notes are 440 Hz for 200 ms, a rest of 50 ms, 880 Hz for 100 ms,
   a rest of 30 ms and 262 Hz for 300 ms. */
#include <dos.h>
#include <conio.h>

int main(void)
{
    sound(440);
    delay(200);
    nosound();
    delay(50);
    sound(880);
    delay(100);
    nosound();
    delay(30);
    sound(262);
    delay(300);
    nosound();
    getch();
    return 0;
}
