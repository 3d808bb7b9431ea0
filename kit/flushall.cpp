// Turbo C's flushall: every open stream's buffer written out, and the count
// of open streams returned. glibc keeps its streams in one chain
// (_IO_list_all), which it locks for such walks.
#include <cstdio>

#include "weak.h"

#include "stdio.h"

extern "C" {
extern FILE* _IO_list_all;  // glibc: the open streams, chained through _chain
void _IO_list_lock(void);
void _IO_list_unlock(void);
}

QUORVEX_DOS_WEAK int flushall(void) {
    std::fflush(nullptr);
    int open = 0;
    _IO_list_lock();
    for (FILE* f = _IO_list_all; f; f = f->_chain) ++open;
    _IO_list_unlock();
    return open;
}
