/* void main in C, with the old-style call of an undeclared function. */
#include <stdio.h>

void main()
{
    report(7);
}

report(n)
{
    printf("C %d\n", n);
}
