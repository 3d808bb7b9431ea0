// libpng opened with dlopen (see png_library.h).
#if QUORVEX_HAVE_SCREEN_PNG

#include <png.h>

#include "png_library.h"

#include <dlfcn.h>
#include <mutex>

PngCalls png_calls;

namespace {

// The soname of libpng 1.6 (the runtime package's file).
constexpr const char* png_soname = "libpng16.so.16";

}  // namespace

bool png_library_load(std::string& problem) {
    static std::once_flag once;
    static bool loaded = false;
    static std::string why;
    std::call_once(once, [] {
        // Never closed: a picture may be written until the program's end.
        void* lib = dlopen(png_soname, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            why = std::string("libpng is not installed (") + png_soname +
                  " cannot be loaded): install the package libpng16-16";
            return;
        }
        PngCalls calls;
        const char* missing = nullptr;
#define QUORVEX_PNG_RESOLVE(name)                                                    \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(lib, "png_" #name));   \
    if (!calls.name && !missing) missing = "png_" #name;
        QUORVEX_PNG_CALLS(QUORVEX_PNG_RESOLVE)
#undef QUORVEX_PNG_RESOLVE
        if (missing) {
            why = std::string(png_soname) + " has no " + missing + ": install the package libpng16-16";
            return;
        }
        png_calls = calls;
        loaded = true;
    });
    if (!loaded) problem = why;
    return loaded;
}

#endif
