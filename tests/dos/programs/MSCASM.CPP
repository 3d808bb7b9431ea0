// Microsoft C's _asm blocks, with ; comments, in C++: the same block as
// ASMLOOP.C's struct and local, and an __asm line.
#include <stdio.h>
#include <dos.h>

struct point { int x, y; unsigned char tag[3]; };
point where = { 10, -20, { 'a', 'b', 'c' } };

int main()
{
    int local = 5;
    long big = -70000L;
    _asm {
        push local              ; the stack carries to the next block
        mov  ax, word ptr where.x
        add  ax, where.y        ; -10
        mov  where.x, ax
        inc  byte ptr where.tag[1]
    }
    _asm pop bx   ; the pushed local
    __asm mov local, bx
    __asm add local, 2
    _asm {
        mov ax, word ptr big    ; the low word of a long
        mov dx, word ptr big+2
        add ax, 1
        adc dx, 0
        mov word ptr big, ax
        mov word ptr big+2, dx
    }
    printf("x %d tag %c local %d big %ld bx %u\n", where.x, where.tag[1], local, big, _BX);
    return 0;
}
