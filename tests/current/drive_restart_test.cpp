// The drive check on mapped folders and the restart through the BIOS entry.
#include "drive_restart_cases.h"
