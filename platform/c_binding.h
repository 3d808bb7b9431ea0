// How the public headers serve C and C++ alike.
//
// A C++ caller gets the library's C++ functions. A C caller's declaration of
// a function is bound with an asm label (GCC and Clang) to the function's
// C-linkage entry quorvex_<name>, which calls the C++ function; so a C
// program never meets a name clash with a C library that exports the same
// name (ncurses has scr_init and beep). Variables have the same name in
// both languages.
#pragma once

// The C declaration of a library function names its C-linkage entry.
#ifdef __cplusplus
#define QUORVEX_C_ENTRY(name)
#else
#define QUORVEX_C_ENTRY(name) __asm__("quorvex_" #name)
#endif

// Marks a function that never returns to its caller (it ends the program or
// restarts the PC): [[noreturn]] in C++, the GCC attribute in C.
#ifdef __cplusplus
#define QUORVEX_NORETURN [[noreturn]]
#else
#define QUORVEX_NORETURN __attribute__((noreturn))
#endif
