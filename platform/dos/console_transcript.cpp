// The transcript of a headless run (see console_transcript.h).
#include "console_transcript.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> transcript_fd{-1};

}  // namespace

void console_transcript_start(int fd) {
    if (fd < 0) return;
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) return;
    const int old = transcript_fd.exchange(copy);
    if (old >= 0) ::close(old);
}

void console_transcript_copy(const char* bytes, size_t n) {
    const int fd = transcript_fd.load();
    if (fd < 0) return;
    while (n > 0) {
        ssize_t w = ::write(fd, bytes, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // a log that has gone loses the copy, never the screen
        }
        bytes += w;
        n -= size_t(w);
    }
}

bool console_transcript_end() {
    const int fd = transcript_fd.exchange(-1);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}
