#include "screen_dump.h"

#include <cerrno>
#include <cstring>
#include <fstream>

std::string write_screen_dump(const std::string& text, const std::string& path) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    int error = out ? 0 : errno;
    if (out) {
        out << text;
        out.close();
        if (!out) error = errno ? errno : EIO;
    }
    return out ? std::string() : std::string(std::strerror(error));
}
