/* Screen cells through an unsigned int far pointer, as on the PC. */
#include <dos.h>
unsigned int far *screen;
int main() { return 0; }
