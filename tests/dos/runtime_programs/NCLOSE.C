/* Closes a stream it never opened (fclose(out) where it meant its input),
   as the DOS runtime took it: fclose gives EOF and the program goes on. */
#include <stdio.h>

FILE *out;

int main(void)
{
    FILE *in = fopen("NCLOSE.TMP", "w");
    int never = fclose(out);
    int real = fclose(in);
    remove("NCLOSE.TMP");
    printf("closed %d %d\n", never, real);
    return 0;
}
