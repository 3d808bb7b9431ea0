// Running a program that lies on a drive: the host's executable, started
// directly (never through a shell) and waited for, as spawnl and the
// command interpreter run one.
#pragma once

#include <string>

// Runs `name` in the open host folder `folder` with argv (NULL-ended), its
// standard input and output replaced by in_fd and out_fd when they are >= 0,
// and waits for its end. No link at the name is followed, so nothing outside
// a drive runs. Returns its exit status (128 + the signal that ended it), or
// -1 with errno (EACCES: the host could not run it). What this process has
// in its stdio buffers is written out first.
int dos_run_host_program(int folder, const std::string& name, char* const argv[], int in_fd, int out_fd);
