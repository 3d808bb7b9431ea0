/* A DOS-style program's heap churn: 64 blocks of 16-520 bytes taken and
   given back, 200,000 times; prints the time a malloc and free pair takes. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(void)
{
    struct timespec a, b;
    void *keep[64];
    long i;
    int j;
    clock_gettime(CLOCK_MONOTONIC, &a);
    for (i = 0; i < 200000; ++i) {
        for (j = 0; j < 64; ++j) keep[j] = malloc(16 + j * 8);
        for (j = 0; j < 64; ++j) free(keep[j]);
    }
    clock_gettime(CLOCK_MONOTONIC, &b);
    fprintf(stderr, "%.1f\n", ((b.tv_sec - a.tv_sec) * 1e9 + (b.tv_nsec - a.tv_nsec)) / (200000.0 * 64));
    return 0;
}
