/* A program for the terminal tests, in C as written for DOS: writes the
   screen straight through a far pointer into B800h, then computes for 3
   seconds of processor time without calling the PC. "far store" goes
   through the far constant 0xB8000000L, the view of the PC's memory at
   segment << 16 (through MK_FP under AddressSanitizer, whose shadow owns
   that address range).
     1. "waiting" at the top-left, then a wait for a key (int 16h);
     2. "far store" on row 2, then the computing;
     3. "computed" on row 3, then a wait for a key. */
#include <dos.h>
#include <time.h>

static void put(unsigned char far *screen, int row, const char *text)
{
    int col;
    for (col = 0; text[col]; ++col) {
        screen[(row * 80 + col) * 2] = (unsigned char)text[col];
        screen[(row * 80 + col) * 2 + 1] = 0x1E;
    }
}

static void wait_key(void)
{
    union REGS r;
    r.h.ah = 0x00;
    int86(0x16, &r, &r);
}

int main(void)
{
    unsigned char far *screen = (unsigned char far *)MK_FP(0xB800, 0);
    volatile unsigned long sum = 0;
    clock_t start;

    put(screen, 0, "waiting");
    wait_key();
#if defined(__SANITIZE_ADDRESS__)
    put(screen, 1, "far store");
#else
    put((unsigned char far *)0xB8000000L, 1, "far store");
#endif
    start = clock();
    while (clock() - start < 3 * CLOCKS_PER_SEC) sum = sum + 1;
    put(screen, 2, "computed");
    wait_key();
    return 0;
}
