// SDL2 loaded when a host first needs it (the window, the sound card), so a
// program that runs in the terminal or headless never loads it, nor the X11,
// Wayland, PulseAudio and D-Bus libraries behind it, and runs on a machine
// without it. Included right after <SDL.h>: the SDL_* calls of the file that
// includes it go through the table below, filled from libSDL2-2.0.so.0.
// SDL's types and constants come from its headers as before. A new SDL call
// gets a line in the table, one in sdl_library.cpp's list and a #define here
// (without them it is an undefined reference when the program links).
#pragma once

#include <string>

#ifndef SDL_h_
#error "include <SDL.h> before sdl_library.h"
#endif

#define QUORVEX_SDL_CALLS(X)                                                                             \
    X(CloseAudioDevice) X(CreateRenderer) X(CreateTexture) X(CreateWindow) X(DestroyRenderer)           \
    X(DestroyTexture) X(DestroyWindow) X(FlashWindow) X(GetDisplayUsableBounds) X(GetError)             \
    X(GetModState) X(GetWindowSize) X(InitSubSystem) X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(PushEvent)    \
    X(Quit) X(QuitSubSystem) X(RegisterEvents) X(RenderClear) X(RenderCopy) X(RenderPresent)            \
    X(RenderSetIntegerScale) X(RenderSetLogicalSize) X(SetHint) X(SetRenderDrawColor) X(SetWindowSize) X(ShowCursor)     \
    X(StopTextInput) X(UpdateTexture) X(WaitEventTimeout) X(WasInit)

// The SDL functions the hosts call, as loaded.
struct SdlCalls {
#define QUORVEX_SDL_FIELD(name) decltype(&::SDL_##name) name = nullptr;
    QUORVEX_SDL_CALLS(QUORVEX_SDL_FIELD)
#undef QUORVEX_SDL_FIELD
};

// The table; every field is set once sdl_library_load() has returned true.
extern SdlCalls sdl_calls;

// Loads SDL2 once (later calls give the first answer) and fills sdl_calls.
// Returns false when the library or one of its functions is missing, with
// `problem` a one-line reason that names the package to install. Callable
// from any thread.
bool sdl_library_load(std::string& problem);

#define SDL_CloseAudioDevice sdl_calls.CloseAudioDevice
#define SDL_CreateRenderer sdl_calls.CreateRenderer
#define SDL_CreateTexture sdl_calls.CreateTexture
#define SDL_CreateWindow sdl_calls.CreateWindow
#define SDL_DestroyRenderer sdl_calls.DestroyRenderer
#define SDL_DestroyTexture sdl_calls.DestroyTexture
#define SDL_DestroyWindow sdl_calls.DestroyWindow
#define SDL_FlashWindow sdl_calls.FlashWindow
#define SDL_GetDisplayUsableBounds sdl_calls.GetDisplayUsableBounds
#define SDL_GetError sdl_calls.GetError
#define SDL_GetModState sdl_calls.GetModState
#define SDL_GetWindowSize sdl_calls.GetWindowSize
#define SDL_InitSubSystem sdl_calls.InitSubSystem
#define SDL_OpenAudioDevice sdl_calls.OpenAudioDevice
#define SDL_PauseAudioDevice sdl_calls.PauseAudioDevice
#define SDL_PollEvent sdl_calls.PollEvent
#define SDL_PushEvent sdl_calls.PushEvent
#define SDL_Quit sdl_calls.Quit
#define SDL_QuitSubSystem sdl_calls.QuitSubSystem
#define SDL_RegisterEvents sdl_calls.RegisterEvents
#define SDL_RenderClear sdl_calls.RenderClear
#define SDL_RenderCopy sdl_calls.RenderCopy
#define SDL_RenderPresent sdl_calls.RenderPresent
#define SDL_RenderSetIntegerScale sdl_calls.RenderSetIntegerScale
#define SDL_RenderSetLogicalSize sdl_calls.RenderSetLogicalSize
#define SDL_SetHint sdl_calls.SetHint
#define SDL_SetRenderDrawColor sdl_calls.SetRenderDrawColor
#define SDL_SetWindowSize sdl_calls.SetWindowSize
#define SDL_ShowCursor sdl_calls.ShowCursor
#define SDL_StopTextInput sdl_calls.StopTextInput
#define SDL_UpdateTexture sdl_calls.UpdateTexture
#define SDL_WaitEventTimeout sdl_calls.WaitEventTimeout
#define SDL_WasInit sdl_calls.WasInit
