// Turbo C's flushall (every open stream's buffer written out, and the count
// of open streams returned) and fcloseall (every stream closed but the
// predefined ones). glibc keeps its streams in one chain, _IO_list_all,
// which it locks for such walks. The chain's head is read in the C
// library itself (dlsym of libc): a program's own reference to the
// variable would be a copy made at start-up, which never sees a new stream.
#include <cstdio>
#include <vector>

#include <dlfcn.h>

#include "weak.h"

#include "stdio.h"

extern "C" {
void _IO_list_lock(void);
void _IO_list_unlock(void);
FILE* quorvex_dos_predefined_stream(int which);  // standard_streams.cpp
}

namespace {

// The C library's own head of its stream chain (glibc: _IO_list_all).
FILE** stream_chain() {
    static FILE** const head = [] {
        void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        FILE** at = libc ? static_cast<FILE**>(dlsym(libc, "_IO_list_all")) : nullptr;
        if (libc) dlclose(libc);
        return at;
    }();
    return head;
}

// Every open stream, in the chain's order.
std::vector<FILE*> open_streams() {
    std::vector<FILE*> all;
    FILE** head = stream_chain();
    if (!head) return all;
    all.reserve(16);
    _IO_list_lock();
    for (FILE* f = *head; f; f = f->_chain) all.push_back(f);
    _IO_list_unlock();
    return all;
}

}  // namespace

QUORVEX_DOS_WEAK int flushall(void) {
    std::fflush(nullptr);
    return int(open_streams().size());
}

QUORVEX_DOS_WEAK int fcloseall(void) {
    // stdprn and stdaux stay open as well, as DOS's predefined streams did.
    const FILE* printer = quorvex_dos_predefined_stream('p');
    const FILE* serial = quorvex_dos_predefined_stream('a');
    int closed = 0;
    bool failed = false;
    for (FILE* f : open_streams()) {
        if (f == stdin || f == stdout || f == stderr || f == printer || f == serial) continue;
        // A stream on a standard handle is one of the standard streams too:
        // the C library's own stdin stays in the list when the console's
        // stream stands in for it.
        const int fd = fileno(f);
        if (fd >= 0 && fd <= 2) continue;
        if (std::fclose(f) == 0) ++closed;
        else failed = true;
    }
    return failed ? EOF : closed;
}
