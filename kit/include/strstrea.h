// <strstrea.h> of the DOS porting kit (strstream.h cut to DOS's eight
// letters): Turbo C++'s streams over character arrays without std::.
#ifndef QUORVEX_DOS_STRSTREA_H
#define QUORVEX_DOS_STRSTREA_H

#include "iostream.h"

// The host's <strstream> is deprecated in standard C++ and warns unless
// __DEPRECATED is off (-Wno-deprecated); here it is the stream a program
// of the time asked for, so it comes without that warning.
#pragma push_macro("__DEPRECATED")
#undef __DEPRECATED
#include <strstream>
#pragma pop_macro("__DEPRECATED")

using std::istrstream;
using std::ostrstream;
using std::strstream;
using std::strstreambuf;

#endif
