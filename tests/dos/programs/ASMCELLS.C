/* Borland's asm { } blocks: rep movsw of a C array into B800h, repne
   scasb, outsb to a port, mul and div, the interrupt flag. */
#include <stdio.h>
#include <dos.h>
#include <conio.h>

unsigned short cells[4];

int main(void)
{
    static char text[] = "ASM!";
    char msg[] = "hello, world";
    unsigned char gate[1];
    unsigned short vseg = 0xB800;
    unsigned len, product_lo, product_hi, quotient, remainder, flags_inside;
    int i, a = 1000, b = 300;
    for (i = 0; i < 4; i++) cells[i] = (unsigned short)(0x1E00 | text[i]);
    asm {
        push ds
        mov ax, vseg         /* the segment from a C value */
        mov es, ax
        xor di, di
        mov si, offset cells
        mov cx, 4
        cld
        rep movsw
        pop ds
    }
    asm {
        push ds; pop es
        mov di, offset msg
        mov cx, 0FFFFh
        xor al, al
        repne scasb
        not cx
        dec cx
        mov len, cx
    }
    gate[0] = (unsigned char)(inportb(0x61) | 3);
    asm {
        mov dx, 61h
        mov si, offset gate
        outsb
    }
    asm {
        mov ax, a
        mul b
        mov product_lo, ax
        mov product_hi, dx
        mov cx, 7
        div cx
        mov quotient, ax
        mov remainder, dx
    }
    asm { pushf; cli; pushf; pop ax; popf; mov flags_inside, ax }
    gotoxy(1, 3);
    printf("len %u gate %d\n", len, inportb(0x61) & 3);
    printf("mul %u:%u div %u r %u\n", product_hi, product_lo, quotient, remainder);
    printf("if inside %d after %d\n", (flags_inside & 0x200) != 0, (_FLAGS & 0x200) != 0);
    outportb(0x61, (unsigned char)(inportb(0x61) & ~3));
    return 0;
}
