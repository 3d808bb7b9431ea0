// SDL2 opened with dlopen (see sdl_library.h).
#if QUORVEX_HAVE_SDL

#include <SDL.h>

#include "sdl_library.h"

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

SdlCalls sdl_calls;

namespace {

// The soname of SDL 2 on every distribution (the runtime package's file).
constexpr const char* sdl_soname = "libSDL2-2.0.so.0";
// QUORVEX_SDL_LIBRARY names another file to load (a test's missing one).
const char* library_file() {
    const char* name = std::getenv("QUORVEX_SDL_LIBRARY");
    return name && *name ? name : sdl_soname;
}

}  // namespace

bool sdl_library_load(std::string& problem) {
    static std::once_flag once;
    static bool loaded = false;
    static std::string why;
    std::call_once(once, [] {
        const char* file = library_file();
        // Never closed: SDL's threads and its exit handlers live as long as the program.
        void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            why = std::string("SDL2 is not installed (") + file +
                  " cannot be loaded): install the package libsdl2-2.0-0";
            return;
        }
        SdlCalls calls;
        const char* missing = nullptr;
#define QUORVEX_SDL_RESOLVE(name)                                                       \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(lib, "SDL_" #name));      \
    if (!calls.name && !missing) missing = "SDL_" #name;
        QUORVEX_SDL_CALLS(QUORVEX_SDL_RESOLVE)
#undef QUORVEX_SDL_RESOLVE
        if (missing) {
            why = std::string(file) + " has no " + missing + ": install SDL 2.0.16 or later (package libsdl2-2.0-0)";
            return;
        }
        sdl_calls = calls;
        loaded = true;
    });
    if (!loaded) problem = why;
    return loaded;
}

#endif
