/* A program for DOS that reads the interrupt vector table through a far
   constant at segment 0000h, which has no place in the host's memory: it
   stops with a message naming the address and MK_FP. */
#include <stdio.h>
#include <dos.h>

int main(void)
{
    long far *volatile table = (long far *)0x00000020L; /* the vector of interrupt 08h */
    long vector;
    printf("before\n");
    fflush(stdout);
    vector = *table;
    printf("after %ld\n", vector);
    return 0;
}
