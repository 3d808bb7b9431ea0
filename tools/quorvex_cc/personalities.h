// The driver invoked as a DOS compiler (a link named tcc, bcc or cl, as
// installed in <prefix>/libexec/quorvex/dos-bin/): that compiler's option
// syntax, so that a project's own makefile runs under make. Turbo C's and
// Borland C++'s: -mX, -IDIR;DIR, -LDIR, -DNAME[=V], -UNAME, -eNAME, -oNAME,
// -nDIR, -c, -a, -K, -v, -P, @response files, and the warning and
// optimisation options (taken and ignored: GCC's own apply). Microsoft
// C's: /AX, /Fe, /Fo, /I, /D, /U, /c, /J, /Tc, /Tp, /Zp, /W, /O, /link.
// DOS paths take '\' and a drive letter; a drive's folder that is not here
// (the compiler's own C:\TC\INCLUDE, C:\TC\LIB) is the kit's. Objects are
// named NAME.OBJ, as those compilers named them (ELF objects all the same);
// NAME.EXE is the host's executable NAME.
#pragma once

#include <optional>
#include <string>

#include "options.h"

namespace qcc {

enum class Personality { gcc, tcc, bcc, cl };

// The personality of a command name (argv[0]).
Personality personality_of(const std::string& argv0);

// Options from the DOS compiler's syntax.
Options parse_dos_options(Personality p, int argc, char** argv);

// The folder a DOS path names here: '\' between folders, any case; a
// drive letter's folder that is not here is none.
std::optional<fs::path> dos_folder(const std::string& dos_path);

}  // namespace qcc
