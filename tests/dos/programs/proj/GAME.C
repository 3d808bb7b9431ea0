/* A program of two files, built from its project or its makefile. */
#include <stdio.h>
#include "game.h"

int main(void)
{
#if defined(_MSC_VER)
    printf("Microsoft C %d", _MSC_VER);
#elif defined(__BORLANDC__)
    printf("Borland C++ %x", __BORLANDC__);
#else
    printf("Turbo C %x", __TURBOC__);
#endif
#if defined(__LARGE__) || defined(M_I86LM)
    printf(" large");
#endif
    printf(" score %d\n", score(6, 7));
    return 0;
}
