// Inert text for the real terminal (see inert_text.h).
#include "inert_text.h"

#include <cerrno>
#include <cstdint>
#include <termios.h>
#include <unistd.h>

void write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A write may take only part of the bytes, so the loop goes on with the rest.
        p += size_t(w);
        n -= size_t(w);
    }
}

namespace {

// The length of the UTF-8 sequence a lead byte starts (0: not a lead byte).
size_t sequence_length(unsigned char c) {
    // C0h and C1h could only start overlong forms of ASCII, and F5h and up would lie beyond
    // 10FFFFh, so none of them counts as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

}  // namespace

void InertWriter::flush() {
    // write_all reports no error, so bytes the descriptor refuses are dropped and the buffer is
    // free again either way.
    if (into_) into_->append(buf_, len_);
    else write_all(fd_, buf_, len_);
    len_ = 0;
}

void InertWriter::out(char c) {
    if (len_ == sizeof buf_) flush();
    buf_[len_++] = c;
}

void InertWriter::out_hex(unsigned char c) {
    static const char digits[] = "0123456789abcdef";
    out('\\');
    out('x');
    out(digits[c >> 4]);
    out(digits[c & 15]);
}

void InertWriter::take_pending_as_bytes() {
    for (size_t i = 0; i < pending_len_; ++i) out_hex(pending_[i]);
    pending_len_ = pending_need_ = 0;
}

// An unfinished sequence stays in pending_ between calls, so a character split over two puts still
// comes out whole.
void InertWriter::put(const char* p, size_t n) {
    if (!inert_) {
        flush();
        write_all(fd_, p, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (pending_need_ > 0) {
            if ((c & 0xC0) == 0x80) {
                pending_[pending_len_++] = c;
                if (pending_len_ < pending_need_) continue;
                // Complete: overlong, surrogate and C1 forms are not text.
                uint32_t cp = pending_[0] & (0xFF >> (pending_need_ + 1));
                // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 82h, then
                // 20ACh.
                for (size_t k = 1; k < pending_len_; ++k) cp = cp << 6 | (pending_[k] & 0x3F);
                // C2 9B decodes to 9Bh, below A0h, and so comes out as \xc2\x9b. Two-byte
                // overlongs need no test here, as sequence_length refuses their lead bytes.
                const bool text = cp >= 0xA0 && !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF &&
                                  !(pending_need_ == 3 && cp < 0x800) && !(pending_need_ == 4 && cp < 0x10000);
                if (text) {
                    for (size_t k = 0; k < pending_len_; ++k) out(char(pending_[k]));
                    pending_len_ = pending_need_ = 0;
                } else {
                    take_pending_as_bytes();
                }
                continue;
            }
            // After E2 82 an 'A' gives \xe2\x82 and then A; a new lead byte here starts its own
            // sequence.
            take_pending_as_bytes();  // broken off: this byte is looked at on its own
        }
        if (c == '\n' || c == '\t' || c == '\r' || (c >= 0x20 && c < 0x7F)) {
            out(char(c));
        } else if (c < 0x20) {
            out('^');
            out(char(c + 0x40));
        } else if (c == 0x7F) {
            // Adding 40h as above would give BFh, no ASCII character.
            out('^');
            out('?');
        } else if (size_t need = sequence_length(c)) {
            pending_[0] = c;
            pending_len_ = 1;
            pending_need_ = need;
        } else {
            out_hex(c);
        }
    }
}

// With nothing pending or buffered this writes nothing, so the destructor may call it again after
// an explicit call.
void InertWriter::finish() {
    take_pending_as_bytes();
    flush();
}

bool fd_is_terminal(int fd) {
    termios t;
    return fd >= 0 && tcgetattr(fd, &t) == 0;
}

std::string inert_text(std::string_view bytes) {
    std::string out;
    {
        // The inner block ends the writer before the return: its destructor moves the buffered
        // tail into the string.
        InertWriter w(out);
        w.put(bytes.data(), bytes.size());
    }
    return out;
}
