// Starting the command a printer port is connected to: /bin/sh -c COMMAND
// in a process group of its own, with a pipe as its standard input and a
// bounded capture of what it writes, so its messages never reach the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

// Why the command line cannot run, judged by its first word before any
// shell starts: "" when it can (a shell keyword or builtin, a program found
// on PATH or a path that is an executable file), otherwise e.g.
// "lpq: no such program". A first word the shell would expand (quotes, $,
// backquotes) or a line starting with a redirection is left to the shell: "".
std::string printer_command_problem(const std::string& command);

// What a command writes to its standard output and error, read from a pipe
// by a thread of its own and kept bounded: the first and the last 64 KiB,
// and how many bytes came between them. The thread ends when every writer
// has closed the pipe, or at stop().
class CommandOutput {
public:
    static constexpr size_t kept = 64 * 1024;  // at each end

    // Starts the reader thread on read_end (taken over). Throws
    // std::system_error when the thread cannot start (read_end is closed).
    explicit CommandOutput(int read_end);
    ~CommandOutput();
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

    // What came so far, for a report: the first bytes, a line saying how
    // many were left out when there were more than twice `kept`, the last
    // bytes; trailing newlines trimmed. "" when nothing came.
    std::string text() const;
    // All the bytes that came (also those left out).
    uint64_t total() const;
    // Reads what is in the pipe already and ends the thread.
    void stop();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A started command.
struct PrinterCommand {
    pid_t pid = -1;   // /bin/sh, the leader of a process group of its own
    int input = -1;   // write end of its standard input, non-blocking, close-on-exec
    std::shared_ptr<CommandOutput> output;  // its standard output and error
};

// Starts `command` with /bin/sh -c in a process group of its own (so that
// whatever it starts can be ended with it). Returns the started command, or
// one with pid -1 and `why` set when it cannot start (nothing is left open
// then).
PrinterCommand printer_command_start(const std::string& command, std::string& why);

// Ends the process group `group` (a command's pid): SIGTERM, then SIGKILL
// when some of it is still there after wait_ms. Returns whether SIGKILL was
// needed.
bool printer_command_end_group(pid_t group, int64_t wait_ms);

// Every printer command's group that may still run gets SIGTERM, and
// SIGKILL after at most 200 ms: for the ways out that end the program at
// once (an ending signal, a crash, a restart). Async-signal-safe.
void printer_groups_end_now();
