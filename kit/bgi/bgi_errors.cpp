// graphresult and grapherrormsg: the error codes and their messages as
// Borland's graphics library gave them.
#include <cstdio>

#include "../weak.h"
#include "bgi_state.h"

QUORVEX_DOS_WEAK int graphresult(void) {
    const int e = bgi.error;
    bgi.error = grOk;
    return e;
}

QUORVEX_DOS_WEAK char* grapherrormsg(int errorcode) {
    static char text[64];
    const char* m;
    switch (errorcode) {
    case grOk: m = "No error"; break;
    case grNoInitGraph: m = "(BGI) graphics not installed (use initgraph)"; break;
    case grNotDetected: m = "Graphics hardware not detected"; break;
    case grFileNotFound: m = "Device driver file not found"; break;
    case grInvalidDriver: m = "Invalid device driver file"; break;
    case grNoLoadMem: m = "Not enough memory to load driver"; break;
    case grNoScanMem: m = "Out of memory in scan fill"; break;
    case grNoFloodMem: m = "Out of memory in flood fill"; break;
    case grFontNotFound: m = "Font file not found"; break;
    case grNoFontMem: m = "Not enough memory to load font"; break;
    case grInvalidMode: m = "Invalid graphics mode for selected driver"; break;
    case grError: m = "Graphics error"; break;
    case grIOerror: m = "Graphics I/O error"; break;
    case grInvalidFont: m = "Invalid font file"; break;
    case grInvalidFontNum: m = "Invalid font number"; break;
    case grInvalidDeviceNum: m = "Invalid device number"; break;
    case grInvalidVersion: m = "Invalid version number"; break;
    default: m = nullptr; break;
    }
    if (m) std::snprintf(text, sizeof text, "%s", m);
    else std::snprintf(text, sizeof text, "Graphics error #%d", errorcode);
    return text;
}
