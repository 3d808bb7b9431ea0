/* Writes into string literals, as programs for Turbo C did: a letter of a
   title, and strcat onto a one-character literal. */
#include <stdio.h>
#include <string.h>

char *make_pattern(char *ext)
{
    return strcat("*", ext);
}

int main(void)
{
    char *title = "title";
    title[0] = 'T';
    printf("%s\n", title);
    printf("%s\n", make_pattern(".DAT"));
    return 0;
}
