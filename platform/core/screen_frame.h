// The PC's screen as a host shows it, read on the program's thread.
#pragma once

#include "host/host.h"

// The screen as the host should show it. Its cells point straight into
// video memory: read them on the program's thread only (between the
// program's own accesses). A host thread of its own copies the cells with
// pcmem::snapshot() instead.
VideoFrame current_frame();
