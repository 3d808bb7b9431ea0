/* A C program on the installed library, either release: a window and a
   menu list from C, each header by its own name. */
#include <stdio.h>
#include <quorvex/menu.h>
#include <quorvex/screen.h>
#include <quorvex/window.h>

int main(void)
{
    int16_t choice;
    scr_init();
    win_open(" C ", 10, 5, 40, 12, 15, 1, 0);
    win_goto(1, 1);
    choice = menu_list(15, 1, 4, 10, "Eins", "Zwei", NULL);
    win_close(win_count);
    printf("release=%d choice=%d windows=%d\n", QUORVEX_RELEASE, choice, win_count);
    return 0;
}
