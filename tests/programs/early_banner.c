/* A DOS program whose first statement prints a banner, before any call of
   the PC; then it waits for a key (conio) and says goodbye. */
#include <stdio.h>
#include <conio.h>

int main(void)
{
    printf("EARLY BANNER\n");
    getch();
    printf("goodbye\n");
    return 0;
}
