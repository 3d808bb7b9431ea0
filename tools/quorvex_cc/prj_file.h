// Turbo C and Borland C++ project files (.PRJ): the program a project
// names is built from the files it lists. Turbo C 2.0's are text, one file
// a line, each with its dependencies in parentheses ("GAME.C (GAME.H,
// MAP.H)"); Turbo C++'s and Borland C++'s are binary, their file list
// among other settings: the names are found as the DOS file names in the
// file whose extension is a source's, an object's or a library's and that
// stand beside the project (in any case).
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace qcc {

struct Project {
    std::vector<Source> sources;
    std::vector<std::string> link_inputs;  // .OBJ and .LIB files it names
    std::string program;                   // the executable: the project's own name
};

// The project in file path; a project that cannot be read or names a file
// that is not there is refused with fail(), naming both.
Project read_project(const fs::path& path);

// The file names in a binary project file's bytes, in order, each once.
std::vector<std::string> binary_project_names(const std::string& bytes);

}  // namespace qcc
