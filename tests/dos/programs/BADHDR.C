/* An error in the program's own header is reported there. */
#include "BAD.H"
int main() { return 0; }
