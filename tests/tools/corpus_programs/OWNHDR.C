/* A corpus program whose own header is not in its snapshot. */
#include "absent.h"

int main(void) { return 0; }
