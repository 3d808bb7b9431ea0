// Writing a screen dump (the screen as UTF-8 text) to a file.
#pragma once

#include <string>

// Writes text to the file at path, replacing what was there. Returns "" on
// success, else why it could not be written (the system's error text).
std::string write_screen_dump(const std::string& text, const std::string& path);
