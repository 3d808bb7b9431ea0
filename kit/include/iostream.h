// <iostream.h> of the DOS porting kit: the standard streams as Turbo C++
// had them, before namespaces: cout, cin, cerr, clog, endl, the stream
// classes and the manipulators without std::.
#ifndef QUORVEX_DOS_IOSTREAM_H
#define QUORVEX_DOS_IOSTREAM_H

#ifndef __cplusplus
#error "<iostream.h> is C++: compile the program as C++ (quorvex-cc takes .cpp as C++)"
#endif

#include <iostream>

using std::cerr;
using std::cin;
using std::clog;
using std::cout;
using std::dec;
using std::endl;
using std::ends;
using std::flush;
using std::hex;
/* Turbo C++'s ios: the standard's, with the open modes it had beyond
   them (nocreate: the file must exist; noreplace: it must not), which the
   file streams of <fstream.h> honour. Everything else is std::ios's. */
struct ios : std::ios {
    static constexpr std::ios::openmode nocreate = std::ios::openmode(1L << 20); /* open only a file that exists */
    static constexpr std::ios::openmode noreplace = std::ios::openmode(1L << 21); /* create only a file that does not */
};
using std::iostream;
using std::istream;
using std::oct;
using std::ostream;
using std::streambuf;
using std::ws;

#endif
