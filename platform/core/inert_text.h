// Bytes of the program (or of a printer command) shown on a real terminal
// outside the PC's screen, after a crash, at an ending signal or in a
// report: made inert, so that no escape sequence in them sets the
// terminal's title, writes its clipboard, wipes it or makes it answer into
// the shell. Control characters show as ^ and a letter (ESC as ^[, DEL as
// ^?), a byte that is not part of printable UTF-8 (C1 controls such as 9Bh,
// a CSI on terminals of eight-bit codes, included) as \xHH; printable text,
// tabs, CR and newlines stay as they are. Into a file or a pipe the bytes go
// as they are, so a log loses nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes to one descriptor, inert or raw. Async-signal-safe: no allocation,
// write() only; for a crash handler too.
class InertWriter {
public:
    // inert: make the bytes inert (the descriptor is a terminal).
    InertWriter(int fd, bool inert) : fd_(fd), inert_(inert) {}
    // Into a string instead of a descriptor (allocates: not for a handler).
    explicit InertWriter(std::string& into) : inert_(true), into_(&into) {}
    InertWriter(const InertWriter&) = delete;
    InertWriter& operator=(const InertWriter&) = delete;
    ~InertWriter() { finish(); }

    void put(const char* p, size_t n);
    // A UTF-8 sequence left unfinished is shown as its bytes; then flushes.
    void finish();

private:
    void out(char c);
    void out_hex(unsigned char c);
    void flush();
    void take_pending_as_bytes();

    int fd_ = -1;
    bool inert_;
    std::string* into_ = nullptr;
    char buf_[512];
    size_t len_ = 0;
    unsigned char pending_[4];  // a UTF-8 sequence begun
    size_t pending_len_ = 0;
    size_t pending_need_ = 0;
};

// Writes all n bytes to fd as they are, going on after an interrupted
// write(); stops at any other error. Async-signal-safe.
void write_all(int fd, const char* p, size_t n);

// True when fd is a terminal (a tcgetattr that succeeds). Async-signal-safe.
bool fd_is_terminal(int fd);

// The bytes as InertWriter shows them on a terminal.
std::string inert_text(std::string_view bytes);
