// <fstream.h> of the DOS porting kit: Turbo C++'s file streams without
// std:: (and everything of <iostream.h>, which it included).
#ifndef QUORVEX_DOS_FSTREAM_H
#define QUORVEX_DOS_FSTREAM_H

#include "iostream.h"

#include <fstream>

using std::filebuf;
using std::fstream;
using std::ifstream;
using std::ofstream;

#endif
