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
using std::ios;
using std::iostream;
using std::istream;
using std::oct;
using std::ostream;
using std::streambuf;
using std::ws;

#endif
