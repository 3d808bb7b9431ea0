/* Turbo C line statements: set 40-column mode 1 through interrupt 10h,
 hide the cursor, read a key through interrupt 16h. */
#include <stdio.h>
#include <dos.h>

int main(void)
{
    unsigned key;
    asm mov ax, 1
    asm int 10h
    asm mov ah, 1; asm mov cx, 2000h; asm int 10h
    asm mov ah, 0; int 16h
    asm mov key, ax
    printf("mode %d cols %d cursor %04X\n", peekb(0x40, 0x49), peek(0x40, 0x4A), peek(0x40, 0x60));
    printf("key %04X ax %04X\n", key, _AX);
    return 0;
}
