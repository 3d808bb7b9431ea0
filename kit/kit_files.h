// What the kit's handle functions (files.cpp) and its streams
// (dos_streams.cpp) share: opening a DOS name, DOS's default translation
// mode, and the streams' own modes.
#pragma once

#include <cstdint>

#include "dos_file_names.h"

// The translation mode of open and fopen without O_TEXT/O_BINARY ("t"/"b"),
// as the DOS C libraries' _fmode: O_TEXT unless the program sets O_BINARY.
extern "C" int _fmode;

// The host descriptor for a DOS name opened with host flags, or -1 with
// errno; for a device name -1 with *device set (errno untouched).
int kit_open_name(const char* name, int flags, DosDevice* device);

// Whether text-mode writes to files end lines in LF alone (QUORVEX_TEXT_FILES=lf).
bool kit_text_files_lf();

// When fd is a stream's from fopen: sets its mode (binary or text),
// *was_binary what it had, and returns true; false for any other descriptor.
bool kit_stream_set_binary(int fd, bool binary, bool* was_binary);
