/* Frees a block twice (and a far one), as the DOS heap forgave, and goes on. */
#include <stdio.h>
#include <stdlib.h>
#include <alloc.h>

int main(void)
{
    char *a = malloc(32);
    char *b;
    char far *f = farmalloc(100);
    farfree(f);
    farfree(f);
    free(a);
    free(a);
    free(a);
    b = malloc(64);
    b[0] = 'x';
    free(b);
    printf("went on %c\n", b == NULL ? '-' : 'y');
    return 0;
}
