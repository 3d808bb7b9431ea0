/* A corpus program that builds and stops at once: abort, as an assert does. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    fprintf(stderr, "giving up\n");
    abort();
    return 0;
}
