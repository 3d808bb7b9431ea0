// The routines of the DOS kit are weak definitions, as each routine of a DOS
// compiler's library is a module of its own: a program that defines its own
// gotoxy or getche (programs of the time did, when they included <dos.h>
// alone) gets its own, and the kit's routines never call it.
#pragma once

#define QUORVEX_DOS_WEAK extern "C" __attribute__((weak))
