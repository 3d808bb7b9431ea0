// Far pointers written as 32-bit segment:offset constants, as DOS programs
// wrote them: (char far *)0xB8000000L is segment B800h, offset 0000h. The
// host address segment << 16 + offset must reach the PC's byte at linear
// address segment * 16 + offset. For a segment that is a multiple of 100h the
// 64 KiB behind segment << 16 are a second mapping of the PC's memory file
// (a view: the same bytes, so a host thread that copies video memory sees
// those writes as any other). Segment 0040h (the BIOS data area) starts at
// linear 400h, which is no page boundary: its first 4 KiB are a page of
// their own at host 400000h, a copy of the PC's bytes whose first 256 (the
// BIOS data area) are kept in step each time the program enters and leaves
// the PC. Only the program's thread touches that copy. Views and the copy
// cost nothing until used: each is made when the program first touches it
// (the fault handler calls far_view_touch), so a program that never writes
// a far constant maps none and keeps no copy in step.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>

// Makes the views of the memory file `fd` whose bytes lie at `base`
// reachable: each is mapped at its first touch; a view whose host range is
// taken (or owned by a sanitizer) then is left out. On a 32-bit host, whose
// address space may fill up, the video memory's views are mapped at once.
void far_views_map(int fd, uint8_t* base);
// Removes every view and the copy of the BIOS data area.
void far_views_unmap();

// True when segment `seg`'s view is mapped: (seg << 16) + offset reads the PC.
// For segment 0040h, true when its copy exists (offsets below 1000h).
bool far_view_mapped(uint16_t seg);

// The program touched host address `addr` (a fault there, on any thread):
// maps the view or makes the copy of the BIOS data area that it lies in, and
// returns true when the address reaches the PC's memory now. False for an
// address that is none of them, or whose range is someone else's.
// Async-signal-safe.
bool far_view_touch(uintptr_t addr);

// Entering the PC: the bytes the program changed in the copy of the BIOS
// data area go into the PC's memory.
void far_views_enter();
// Leaving the PC: the copy of the BIOS data area takes the PC's bytes.
void far_views_leave();

// The timer's interrupt while the program is outside the PC (the caller
// holds the PC lock): the tick count and the midnight flag (0040:006Ch-
// 0070h) go from the PC's memory into the copy, as the BIOS counted them.
void far_views_timer_tick();

// Writes into `out` (room for n bytes, n > 0) the explanation for a memory
// fault at host address `addr` and returns its length, or returns 0 when the
// address is none a far constant gives (above 4 GiB, or a view that is
// there). The text names segment:offset and MK_FP as the way to it.
// Async-signal-safe: a crash handler calls it.
size_t far_fault_explain(uintptr_t addr, char* out, size_t n);

// For a crash handler installed after the one below, first thing: true when
// the fault `sig` (SIGSEGV or SIGBUS) was the program's first touch of a
// segment view or of the copy of the BIOS data area, which is there now:
// the handler returns at once and the access runs again. Async-signal-safe.
bool far_fault_first_touch(int sig, const siginfo_t* info);

// Installs, once, the handler for memory faults at the PC's addresses
// (far_fault.cpp): before the boot the first touch boots the machine; after
// it a far constant that reaches no PC memory is explained before the
// program ends by the signal as it would have without the handler (the
// handlers there before still run). Installed when the program starts.
void far_fault_watch();
