/* void main in C, with the old-style call of an undeclared function, and
   far without <dos.h>: a keyword of the DOS compilers. */
#include <stdio.h>

static char far *language = "C";

void main()
{
    report(7);
}

report(n)
{
    printf("%s %d\n", language, n);
}
