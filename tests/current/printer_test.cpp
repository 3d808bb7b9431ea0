// Line printing: byte streams, the pause for a busy printer, the error
// dialogs and their messages, carrying on and abandoning.
#include "printer_cases.h"
