/* Far pointers as inline assembly sees them: a pointer into the PC's
   memory is a segment and an offset (les, word ptr p+2), a block's write
   to its words moves the C pointer, and one to the program's own memory
   stops the program with the file and line. */
#include <stdio.h>
#include <dos.h>

int main(void)
{
    char far *screen = (char far *)MK_FP(0xB800, 0);
    char own[8];
    char far *mine = own;
    unsigned s, o;
    asm les di, screen
    asm mov s, es
    asm mov o, di
    asm mov word ptr es:[di], 1F41h
    asm { mov ax, 0B800h; mov word ptr screen + 2, ax; mov word ptr screen, 160 }
    *screen = 'B';
    printf("\n\n%04X:%04X %c moved %ld\n", s, o, *(char far *)MK_FP(0xB800, 0),
           (long)(screen - (char far *)MK_FP(0xB800, 0)));
    fflush(stdout);
    asm les di, mine
    printf("not reached\n");
    return 0;
}
