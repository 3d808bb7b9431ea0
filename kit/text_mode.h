// DOS's text mode, as the DOS C libraries translated it between a program
// and its files: a line ends in CR LF on the disk and in LF in the
// program; 1Ah (Ctrl+Z) read in text mode ends the file.
#pragma once

#include <cstddef>
#include <string>

// The bytes a text-mode write of data[0..n) puts on the disk: each LF as CR
// LF, or as it is with lf_only (QUORVEX_TEXT_FILES=lf). Appends to out.
void text_mode_encode(const char* data, size_t n, bool lf_only, std::string& out);

// Reads a descriptor in text mode: CR LF comes out as LF (a CR alone stays),
// and the first 1Ah is the end. It reads ahead: pending() raw bytes have
// been taken from the descriptor and not yet given out.
class TextModeReader {
public:
    // Up to n translated bytes into out: the count, 0 at the end of the file
    // or at a 1Ah, -1 with errno when the descriptor fails.
    long read(int fd, char* out, size_t n);
    // Raw bytes read ahead of what was given out.
    size_t pending() const { return len_ - pos_; }
    // Forgets what was read ahead (after the caller moved the descriptor).
    void drop() { pos_ = len_ = 0; }

private:
    // Reads more raw bytes after the pending ones; false at the end or on error.
    bool fill(int fd, bool& failed);
    static constexpr size_t size_ = 4096;
    char buf_[size_] = {};
    size_t pos_ = 0, len_ = 0;
};
