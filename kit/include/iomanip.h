// <iomanip.h> of the DOS porting kit: Turbo C++'s manipulators with an
// argument without std:: (and <iostream.h>, which it included).
#ifndef QUORVEX_DOS_IOMANIP_H
#define QUORVEX_DOS_IOMANIP_H

#include "iostream.h"

#include <iomanip>

using std::resetiosflags;
using std::setbase;
using std::setfill;
using std::setiosflags;
using std::setprecision;
using std::setw;

#endif
