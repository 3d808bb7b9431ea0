// Include names as DOS found them: '\' or '/' between folders, a drive
// letter before them, each part in any case.
#pragma once

#include <optional>
#include <string>

#include "options.h"

namespace qcc {

// The entry of dir named name in any case (the exact case first).
std::optional<fs::path> find_entry(const fs::path& dir, const std::string& name);

// The regular file an include name names under dir.
std::optional<fs::path> find_include(const fs::path& dir, const std::string& name);

}  // namespace qcc
