#include "text_mode.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

void text_mode_encode(const char* data, size_t n, bool lf_only, std::string& out) {
    out.reserve(out.size() + n + n / 16);
    for (size_t i = 0; i < n; ++i) {
        if (data[i] == '\n' && !lf_only) out.push_back('\r');
        out.push_back(data[i]);
    }
}

bool TextModeReader::fill(int fd, bool& failed) {
    if (pos_ > 0) {
        std::memmove(buf_, buf_ + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    for (;;) {
        const ssize_t rc = ::read(fd, buf_ + len_, size_ - len_);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) failed = true;
        if (rc <= 0) return false;
        len_ += size_t(rc);
        return true;
    }
}

long TextModeReader::read(int fd, char* out, size_t n) {
    size_t given = 0;
    bool failed = false;
    while (given < n) {
        if (pos_ == len_ && !fill(fd, failed)) break;
        const char c = buf_[pos_];
        if (c == 0x1A) break;  // stays pending: every later read ends here too
        if (c == '\r') {
            // The LF after it may be in the next block.
            if (pos_ + 1 == len_ && !fill(fd, failed) && failed) break;
            if (pos_ + 1 < len_ && buf_[pos_ + 1] == '\n') {
                ++pos_;
                continue;
            }
        }
        out[given++] = c;
        ++pos_;
    }
    if (given == 0 && failed) return -1;
    return long(given);
}
