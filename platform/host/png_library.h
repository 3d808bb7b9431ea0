// libpng loaded when the first picture is written (QUORVEX_SCREEN_PNG, the
// script's `png` step), so a program that writes none never loads it, nor
// zlib behind it. Included right after <png.h>: the png_* calls of the file
// that includes it go through the table below, filled from libpng16.so.16.
// libpng's types and constants come from its header as before. A new call
// gets a line in the list, the table and a #define here (without them it is
// an undefined reference when the program links).
#pragma once

#include <string>

#ifndef PNG_H
#error "include <png.h> before png_library.h"
#endif

#define QUORVEX_PNG_CALLS(X)                                                                               \
    X(create_write_struct) X(create_info_struct) X(destroy_write_struct) X(longjmp) X(set_longjmp_fn)      \
    X(init_io) X(set_IHDR) X(write_info) X(write_row) X(write_end)

// The libpng functions the pictures call, as loaded.
struct PngCalls {
#define QUORVEX_PNG_FIELD(name) decltype(&::png_##name) name = nullptr;
    QUORVEX_PNG_CALLS(QUORVEX_PNG_FIELD)
#undef QUORVEX_PNG_FIELD
};

// The table; every field is set once png_library_load() has returned true.
extern PngCalls png_calls;

// Loads libpng once (later calls give the first answer) and fills
// png_calls. Returns false when the library or one of its functions is
// missing, with `problem` a one-line reason that names the package to
// install. Callable from any thread.
bool png_library_load(std::string& problem);

#define png_create_write_struct png_calls.create_write_struct
#define png_create_info_struct png_calls.create_info_struct
#define png_destroy_write_struct png_calls.destroy_write_struct
#define png_longjmp png_calls.longjmp
#define png_set_longjmp_fn png_calls.set_longjmp_fn
#define png_init_io png_calls.init_io
#define png_set_IHDR png_calls.set_IHDR
#define png_write_info png_calls.write_info
#define png_write_row png_calls.write_row
#define png_write_end png_calls.write_end
