/* A critical-error handler for a printer that is off: DOS asks it what to
   do; it asks for a retry once, then answers Fail, and the write fails. */
#include <dos.h>
#include <stdio.h>

static int calls;
static int last_error, last_ax;
static char device[9];

static int handler(int errval, int ax, int bp, int si)
{
    char far *header = MK_FP(bp, si);
    int i;
    ++calls;
    last_error = errval;
    last_ax = ax;
    for (i = 0; i < 8; ++i) device[i] = header[10 + i];
    device[8] = 0;
    if (calls == 1) return _HARDERR_RETRY;
    hardresume(_HARDERR_FAIL);
    return _HARDERR_IGNORE; /* never reached */
}

int main(void)
{
    FILE *prn;
    int put;
    harderr(handler);
    prn = fopen("PRN", "w");
    if (!prn) {
        printf("no PRN\n");
        return 1;
    }
    fputs("hello", prn);
    fflush(prn);
    put = ferror(prn);
    /* The C library may try the write again after the failure: the
       handler is asked at least twice, a retry then a fail. */
    printf("asked %s error %02X device %s ah %02X write %s\n", calls >= 2 ? "twice" : "once", last_error, device,
           (last_ax >> 8) & 0xFF, put ? "failed" : "done");
    return 0;
}
