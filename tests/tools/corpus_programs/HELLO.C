/* A corpus program that builds and runs: a greeting, a key, the end. */
#include <conio.h>

int main(void)
{
    clrscr();
    cprintf("Hello from the corpus");
    getch();
    return 0;
}
