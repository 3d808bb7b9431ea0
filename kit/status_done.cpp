// The descriptor <sys/stat.h>'s inline stat opened for a DOS name, closed
// here, so that the header needs no <unistd.h> for close.
#include <unistd.h>

#include "weak.h"

QUORVEX_DOS_WEAK int quorvex_dos_status_done(int fd) { return ::close(fd); }
