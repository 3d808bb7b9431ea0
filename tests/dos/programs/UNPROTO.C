/* gettext and puttext called without their header, as old code did. */
#include <stdio.h>

int main()
{
    static char cell[2] = { 'Q', 0x1E }, back[2];
    int put = puttext(3, 2, 3, 2, cell);
    int got = gettext(3, 2, 3, 2, back);
    printf("%d %d %c %02x\n", put, got, back[0], back[1]);
    return 0;
}
