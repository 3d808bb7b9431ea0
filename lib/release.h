// Which release of the library a translation unit is built for.
//
// One source tree makes two libraries: the current release 2.10 (quorvex)
// and the earlier release 1.00 (quorvex100). The build sets QUORVEX_RELEASE
// to 210 or 100; an application gets it from the library it links.
#pragma once

#ifndef QUORVEX_RELEASE
#define QUORVEX_RELEASE 210
#endif

#if QUORVEX_RELEASE != 210 && QUORVEX_RELEASE != 100
#error "QUORVEX_RELEASE must be 210 (release 2.10) or 100 (release 1.00)"
#endif

#ifdef __cplusplus
// True in release 1.00. Library code tests it with `if constexpr` inside the
// function whose behaviour differs between the releases.
inline constexpr bool earlier_release = QUORVEX_RELEASE == 100;
#endif

// The headers are C and C++. A C++ caller gets the library's C++ functions.
// A C caller's declaration of a function is bound with an asm label (GCC and
// Clang) to the function's C-linkage entry quorvex_<name>, which calls the
// C++ function; so a C program never meets a name clash with a C library
// that exports the same name (ncurses has scr_init and beep). Variables have
// the same name in both languages.
#ifndef QUORVEX_C_ENTRY
#ifdef __cplusplus
#define QUORVEX_C_ENTRY(name)
#else
#define QUORVEX_C_ENTRY(name) __asm__("quorvex_" #name)
#endif
#endif

#ifndef QUORVEX_NORETURN
// Marks a function that never returns to its caller (it ends the program or
// restarts the PC): [[noreturn]] in C++, the GCC attribute in C. Defined
// once, by whichever of release.h and pc.h comes first.
#ifdef __cplusplus
#define QUORVEX_NORETURN [[noreturn]]
#else
#define QUORVEX_NORETURN __attribute__((noreturn))
#endif
#endif
