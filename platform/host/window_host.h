// The window host: the PC in a window of its own on the desktop, drawn as a
// VGA shows text mode, with the keyboard, the mouse and the speaker (SDL2).
#pragma once

#include <memory>

#include "host.h"
#include "settings.h"

// True when this build has the window host (it found SDL2).
bool window_host_supported();

// Opens the window for the PC. Throws std::runtime_error with a clear
// message when no window can be opened (no display).
std::unique_ptr<Host> make_window_host(const PcSettings& settings);
