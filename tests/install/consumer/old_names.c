/* A program written before the headers had a folder of their own: it
   includes them by their plain names, which the DOS kit still resolves. */
#include <stdio.h>
#include <conio.h>
#include "screen.h"
#include "window.h"

int main(void)
{
    scr_init();
    win_open(" Alt ", 2, 2, 30, 6, 15, 1, 0);
    win_close(win_count);
    printf("old names windows=%d\n", win_count);
    return 0;
}
