// Starting the command a printer port is connected to: /bin/sh -c COMMAND
// with a pipe as its standard input and a temporary file that keeps what it
// writes, so its messages never reach the screen.
#pragma once

#include <string>
#include <sys/types.h>

// Why the command line cannot run, judged by its first word before any
// shell starts: "" when it can (a shell keyword or builtin, a program found
// on PATH or a path that is an executable file), otherwise e.g.
// "lpq: no such program". A first word the shell would expand (quotes, $,
// backquotes) or a line starting with a redirection is left to the shell: "".
std::string printer_command_problem(const std::string& command);

// A started command.
struct PrinterCommand {
    pid_t pid = -1;
    int input = -1;   // write end of its standard input, non-blocking, close-on-exec
    int output = -1;  // the temporary file holding its standard output and error
};

// Starts `command` with /bin/sh -c. Returns the started command, or one with
// pid -1 and `why` set when it cannot start (nothing is left open then).
PrinterCommand printer_command_start(const std::string& command, std::string& why);

// The last `limit` bytes the command wrote (its output file), trimmed of
// trailing newlines; "" when it wrote nothing.
std::string printer_command_output(int output, size_t limit);
