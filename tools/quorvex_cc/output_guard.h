// The driver never writes over the user's files: an output that is one of
// the program's sources or headers, by name or through a link (a symbolic
// link to it, a hard link, a path through a linked folder), is refused
// before anything runs, naming both.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "options.h"

namespace qcc {

// The user's file that output would overwrite, if any of inputs.
std::optional<fs::path> overwritten_input(const fs::path& output, const std::vector<fs::path>& inputs);

}  // namespace qcc
