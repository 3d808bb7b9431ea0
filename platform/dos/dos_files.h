// DOS's file services over DOS names (dos_file_names.h): interrupt 21h's
// handles, and the pieces the kit's C functions share with it. Every
// function here expects the caller to hold pc_lock() (a PcEntry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos_file_names.h"
#include "pc.h"

struct Machine;

// Opens the host file a resolved name stands for, with host open flags
// (O_RDONLY/O_WRONLY/O_RDWR, O_CREAT, O_TRUNC, O_APPEND, O_EXCL), never
// through a symbolic link. Returns the descriptor, or -1 with `error` the
// DOS error (2 no such file, 3, 5 a folder, a link or a read-only drive).
int dos_open_file(const DosPath& p, int flags, uint16_t& error);

// Writes n bytes to a device: NUL and AUX take them, CON shows them, an LPT
// port prints them through the printer BIOS. Returns how many were taken (an
// LPT port stops at the first byte its printer refuses).
size_t dos_device_write(DosDevice d, const uint8_t* data, size_t n);
// Reads from a device: CON a line typed (with CR LF), NUL and AUX nothing,
// an LPT port nothing. Returns the count.
size_t dos_device_read(DosDevice d, uint8_t* data, size_t n);

// Deletes the file `name` (function 41h). 0 or the DOS error.
uint16_t dos_delete_file(std::string_view name);
// Renames file or folder `from` to `to` on the same drive (function 56h).
uint16_t dos_rename_file(std::string_view from, std::string_view to);
// The DOS attributes of `name` (function 43h, AL = 0).
uint16_t dos_get_attributes(std::string_view name, uint8_t& attributes);
// Sets the attributes of `name` (function 43h, AL = 1): the read-only bit
// takes away or gives back the owner's write permission; the others are
// kept nowhere on the host.
uint16_t dos_set_attributes(std::string_view name, uint8_t attributes);
// Creates (function 39h) or removes (3Ah) the folder `name`.
uint16_t dos_make_directory(std::string_view name);
uint16_t dos_remove_directory(std::string_view name);

// DOS's handle table is shared with the kit's open, creat and fopen: a
// descriptor the kit opened takes a free handle (the kit keeps the
// descriptor and closes it itself). Returns the handle, or -1 when every
// handle is taken (DOS's error 4, "too many open files").
int dos_handle_take(int fd, DosDevice device, uint8_t access);
// Gives back a handle dos_handle_take handed out.
void dos_handle_give_back(int handle);

// Stamps the file under fd with the PC's date and time, as DOS stamped a
// file written through a handle when it was closed (QUORVEX_DATE then
// reaches DIR and findfirst too).
void dos_stamp_file(int fd);

// The int 21h file functions: 0Eh, 19h, 1Ah, 2Fh, 39h-43h, 47h, 4Eh, 4Fh, 56h.
// Returns false for a function that is none of them.
bool dos_file_services(Regs& r, SegRegs& s);

// Booting: the standard handles, the DTA, drive C:'s folder (the current
// one). The end: every handle the program left open is closed.
void dos_files_boot(Machine& m);
void dos_files_end(Machine& m);

// Waits for a console character (dos.cpp), for reading CON.
uint8_t dos_console_char(const char* what);
