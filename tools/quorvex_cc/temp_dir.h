// The driver's private folder (the copies of the sources, the objects of a
// link). It is removed on every way out: a normal end, fail(), and
// SIGINT, SIGTERM, SIGHUP (the running compiler is ended first), unless
// QUORVEX_CC_KEEP is set.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace qcc {

// Makes the folder (under $TMPDIR or /tmp) and arranges its removal.
std::filesystem::path make_temp_dir();

// The compiler running now (0: none), ended if a signal ends the driver.
void set_running_child(pid_t pid);

}  // namespace qcc
