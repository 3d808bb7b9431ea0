/* NULL as the number 0, as Turbo C's small model defined it. */
#include <stdio.h>

int main()
{
    char name[8];
    int count = NULL;
    name[0] = NULL;
    return count + name[0];
}
