// Running GCC: an argument vector (never a shell), its standard error
// collected, and its diagnostics passed on with the pointer-cutting ones
// made the driver's errors.
#pragma once

#include <string>
#include <vector>

namespace qcc {

struct Run {
    int status = 0;
    std::string diagnostics;  // its standard error
};

// Runs args[0] (found on PATH) with args; -v prints the command first.
Run run(const std::vector<std::string>& args, bool verbose);

// Prints r's diagnostics; on x86-64 (m32 false) a pointer cut to an int
// is an error naming -m32. The status to end with.
int report(const Run& r, bool m32);

// Whether a diagnostic line names a pointer cut to an int (GCC's wording,
// in either quoting); file, line and column are taken from it.
bool cuts_pointer(const std::string& line, std::string& file, std::string& number, std::string& column);

}  // namespace qcc
