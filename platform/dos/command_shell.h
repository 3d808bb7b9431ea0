// What the command interpreter's pieces share (command_interpreter.cpp, the
// internal commands, DIR): where a command's output goes and where its
// input comes from, after the redirections of its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos_file_names.h"

// One command's console: output to the screen, a file or a device, input
// from the keyboard or a file. Lines end in CR LF, as DOS wrote them.
struct CommandConsole {
    DosDevice out_device = DosDevice::con;  // none: out_fd, a file
    int out_fd = -1;
    int in_fd = -1;                         // -1: the keyboard

    // Writes text as it is.
    void put(std::string_view text) const;
    // Writes text and CR LF.
    void line(std::string_view text) const { put(text), put("\r\n"); }
    // True when the output is the screen itself (CLS clears it then).
    bool on_screen() const { return out_device == DosDevice::con; }
    // A key, or the next byte of the input file (0 at its end); `what` names the wait.
    uint8_t key(const char* what) const;
    // A line typed (without Enter), or read from the input file.
    std::string typed_line(const char* what) const;
};

// The interpreter's environment, NAME=value in the order set: each
// system() starts one with COMSPEC and PROMPT, and SET changes it for as
// long as that command line (a batch file's lines included) runs, as the
// copy a DOS program's COMMAND.COM had.
std::vector<std::pair<std::string, std::string>>& command_environment();

// The words of a command's arguments: split at spaces, tabs, commas,
// semicolons and equals signs; a switch (/W) is a word of its own.
std::vector<std::string> command_words(std::string_view args);

// Whether the name holds * or ?.
bool command_wild(std::string_view name);

// The internal commands. `args` is the rest of the line after the command's
// name (redirections taken out), as DOS gave it to the command. Each returns
// the status (0; 1 when it failed).
int command_dir(const CommandConsole& io, std::string_view args);
int command_cls(const CommandConsole& io, std::string_view args);
int command_pause(const CommandConsole& io, std::string_view args);
int command_echo(const CommandConsole& io, std::string_view args);
int command_type(const CommandConsole& io, std::string_view args);
int command_copy(const CommandConsole& io, std::string_view args);
int command_del(const CommandConsole& io, std::string_view args);
int command_ren(const CommandConsole& io, std::string_view args);
int command_md(const CommandConsole& io, std::string_view args);
int command_rd(const CommandConsole& io, std::string_view args);
int command_cd(const CommandConsole& io, std::string_view args);
int command_date(const CommandConsole& io, std::string_view args);
int command_time(const CommandConsole& io, std::string_view args);
int command_ver(const CommandConsole& io, std::string_view args);
int command_vol(const CommandConsole& io, std::string_view args);
int command_set(const CommandConsole& io, std::string_view args);
// The filters of a DOS disk, for pipes (filter_commands.cpp): MORE, SORT, FIND.
int command_more(const CommandConsole& io, std::string_view args);
int command_sort(const CommandConsole& io, std::string_view args);
int command_find(const CommandConsole& io, std::string_view args);

// Runs the batch file open at fd (batch_file.cpp), `name` its %0, `args`
// %1 on; returns the status of its last command (ERRORLEVEL).
int dos_run_batch(const std::string& name, int fd, const std::vector<std::string>& args);

// The volume lines DIR and VOL begin with, for drive letter `drive`.
void command_volume_lines(const CommandConsole& io, char drive);
