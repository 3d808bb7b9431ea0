/* K&R code of the time: an untyped parameter (an int) carries a pointer. */
#include <conio.h>

show(s)
{
    cprintf("%s", s);
}

main()
{
    clrscr();
    show("pointer in an int");
    return 0;
}
