/* A far constant as inline assembly sees it: its segment and offset. */
#include <stdio.h>

int main(void)
{
    unsigned char far *text = (unsigned char far *)0xB8000000L;
    unsigned s, o;
    asm les di, text
    asm mov s, es
    asm mov o, di
    asm mov byte ptr es:[di], 'K'
    printf("\n%04X:%04X %c\n", s, o, text[0]);
    return 0;
}
