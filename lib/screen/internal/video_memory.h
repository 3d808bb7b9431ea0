// Direct access to text video memory for the library's own screen writers.
//
// Not part of the installed interface. Offsets are reckoned in 32 bits from
// video_off, so a coordinate far off the screen never wraps round 64 KiB back
// onto the visible cells. A byte is written only when its offset lies inside
// the 32 KiB text video window (B800:0000-7FFF, B000:0000-7FFF in mode 7):
// output that runs past the last cell of the screen goes on into the unseen
// rest of video memory and stops at the end of that window, so it can never
// reach the video BIOS or any other memory above it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "memory_access.h"
#include "pc.h"
#include "screen.h"

// Declared here for both releases: release 1.00 defines the flag but its
// public header does not name it.
extern uint8_t mouse_present;

namespace video {

// Bytes of the text video window that the library may write.
inline constexpr int32_t window_bytes = 0x8000;

// Offset of the character byte of linear cell k (80 cells to a row).
inline int32_t linear_offset(int32_t k) { return int32_t(video_off) + k * 2; }

// Linear cell number of (col, row), 80 cells to a row; negative above row 1.
inline int32_t cell_index(int32_t col, int32_t row) { return (row - 1) * 80 + (col - 1); }

// Offset of the character byte of the cell (col, row).
inline int32_t cell_offset(int32_t col, int32_t row) { return linear_offset(cell_index(col, row)); }

// True when the byte at this offset lies inside the text video window.
inline bool in_window(int32_t offset) { return offset >= 0 && offset < window_bytes; }

// True when the whole text video window lies among the adapters' addresses
// (A0000h-EFFFFh), as it does at B800h and B000h. Then nothing written there
// reaches the BIOS data area, a window's save buffer or anything else a
// routine reads back while it draws, so runs of bytes may be moved at once.
// A program that points video_seg elsewhere gets the byte-by-byte order.
inline bool window_apart() {
    const uint32_t start = uint32_t(video_seg) << 4;
    return start >= 0xA0000 && start + uint32_t(window_bytes) <= pcmem::rom_start;
}

// Records the byte's place in last_cell, then writes it. The offset must lie
// inside the window.
inline void poke(int32_t offset, uint8_t value) {
    last_cell = FarPtr{video_seg, uint16_t(offset)};
    pcmem::write_byte(last_cell, value);
}

// Records the byte's place in last_cell, then reads it.
inline uint8_t peek(int32_t offset) {
    last_cell = FarPtr{video_seg, uint16_t(offset)};
    return pcmem::read_byte(last_cell);
}

// Reads the n bytes from offset on into dst, as n peeks in a row would:
// last_cell ends on the last of them. The bytes must lie inside the window.
inline void peek_span(int32_t offset, uint8_t* dst, int32_t n) {
    if (n <= 0) return;
    pcmem::copy_out(pc_linear(FarPtr{video_seg, uint16_t(offset)}), dst, size_t(n));
    last_cell = FarPtr{video_seg, uint16_t(offset + n - 1)};
}

// Writes the n bytes of src from offset on, as n pokes in a row would:
// last_cell ends on the last of them. The bytes must lie inside the window.
inline void poke_span(int32_t offset, const uint8_t* src, int32_t n) {
    if (n <= 0) return;
    pcmem::copy_in(pc_linear(FarPtr{video_seg, uint16_t(offset)}), src, size_t(n));
    last_cell = FarPtr{video_seg, uint16_t(offset + n - 1)};
}

// Copies the n bytes from offset on into PC memory at the linear address
// `to`, as n peeks in a row would read them: last_cell ends on the last of
// them. The bytes must lie inside the window.
inline void save_span(int32_t offset, uint32_t to, int32_t n) {
    if (n <= 0) return;
    pcmem::copy(to, pc_linear(FarPtr{video_seg, uint16_t(offset)}), size_t(n));
    last_cell = FarPtr{video_seg, uint16_t(offset + n - 1)};
}

// Copies n bytes of PC memory from the linear address `from` into video
// memory from offset on, as n pokes in a row would: last_cell ends on the
// last of them. The bytes must lie inside the window.
inline void restore_span(int32_t offset, uint32_t from, int32_t n) {
    if (n <= 0) return;
    pcmem::copy(pc_linear(FarPtr{video_seg, uint16_t(offset)}), from, size_t(n));
    last_cell = FarPtr{video_seg, uint16_t(offset + n - 1)};
}

// save_span of `rows` runs of n bytes, the first at offset and each next one
// a screen row (160 bytes) further, into PC memory from `to` on, side by
// side: as the rows one after the other would. All must lie inside the window.
inline void save_rows(int32_t offset, uint32_t to, int32_t n, int32_t rows) {
    if (n <= 0 || rows <= 0) return;
    pcmem::copy_rows(to, uint32_t(n), pc_linear(FarPtr{video_seg, uint16_t(offset)}), 160, size_t(n), uint32_t(rows));
    last_cell = FarPtr{video_seg, uint16_t(offset + (rows - 1) * 160 + n - 1)};
}

// restore_span of rows as save_rows took them.
inline void restore_rows(int32_t offset, uint32_t from, int32_t n, int32_t rows) {
    if (n <= 0 || rows <= 0) return;
    pcmem::copy_rows(pc_linear(FarPtr{video_seg, uint16_t(offset)}), 160, from, uint32_t(n), size_t(n), uint32_t(rows));
    last_cell = FarPtr{video_seg, uint16_t(offset + (rows - 1) * 160 + n - 1)};
}

// Writes the byte into the offsets offset + k * stride (stride 1 or more),
// k = 0..count-1, that lie inside the window, in that order, as pokes would.
inline void poke_every(int32_t offset, int32_t count, int32_t stride, uint8_t value) {
    if (count <= 0) return;
    const int32_t last = offset + (count - 1) * stride;
    if (window_apart() && offset >= 0 && in_window(last)) {
        uint8_t* p = pcmem::base() + pc_linear(FarPtr{video_seg, uint16_t(offset)});
        for (int32_t k = 0; k < count; ++k, p += stride) pcmem::store_byte(p, value);
        last_cell = FarPtr{video_seg, uint16_t(last)};
        return;
    }
    for (int32_t k = 0; k < count; ++k)
        if (in_window(offset + k * stride)) poke(offset + k * stride, value);
}

// The cells k = lo..hi-1 of a run of count cells whose character byte lies
// at first + 2k: those with both bytes inside the window (lo == hi: none).
struct CellRun {
    int32_t lo;
    int32_t hi;
};

inline CellRun visible_cells(int32_t first, int32_t count) {
    constexpr int32_t last_start = window_bytes - 2;  // a cell's character byte at most here
    int32_t lo = first >= 0 ? 0 : int32_t((int64_t(1) - first) / 2);
    int32_t hi = first > last_start ? 0 : (last_start - first) / 2 + 1;
    if (hi > count) hi = count;
    if (lo > hi) lo = hi;
    return CellRun{lo, hi};
}

// Writes the character and the attribute into the cells k = 0..count-1 at
// first + 2k that lie inside the window, in order, as pokes of character
// then attribute would.
inline void fill_cells(int32_t first, int32_t count, uint8_t ch, uint8_t attribute) {
    const uint16_t cell = uint16_t(ch | attribute << 8);
    if (window_apart() && (first & 1) == 0) {
        // Straight into video memory: a word of four cells at a time once
        // the run reaches an 8-byte boundary (an even offset keeps each
        // word's first byte a character).
        const CellRun run = visible_cells(first, count);
        if (run.hi <= run.lo) return;
        uint8_t* p = pcmem::base() + pc_linear(FarPtr{video_seg, uint16_t(first + 2 * run.lo)});
        size_t n = size_t(run.hi - run.lo);
        auto put_one = [&] {
            __atomic_store_n(reinterpret_cast<uint16_t*>(p), cell, __ATOMIC_RELAXED);
            p += 2;
            --n;
        };
        while (n != 0 && (reinterpret_cast<uintptr_t>(p) & 7) != 0) put_one();
        const uint64_t four = uint64_t(cell) * 0x0001000100010001ull;
        for (; n >= 4; n -= 4, p += 8) __atomic_store_n(reinterpret_cast<uint64_t*>(p), four, __ATOMIC_RELAXED);
        while (n != 0) put_one();
        last_cell = FarPtr{video_seg, uint16_t(first + 2 * run.hi - 1)};
        return;
    }
    constexpr int32_t chunk_cells = 80;
    // Four cells to a word (character in the low byte, as in video memory),
    // filled a word at a time.
    uint64_t cells[chunk_cells / 4];
    const CellRun run = visible_cells(first, count);
    const int32_t filled = run.hi - run.lo < chunk_cells ? run.hi - run.lo : chunk_cells;
    const uint64_t four = uint64_t(cell) * 0x0001000100010001ull;
    std::fill_n(cells, (filled + 3) / 4, four);
    for (int32_t k = run.lo; k < run.hi; k += chunk_cells) {
        const int32_t n = run.hi - k < chunk_cells ? run.hi - k : chunk_cells;
        poke_span(first + 2 * k, reinterpret_cast<const uint8_t*>(cells), 2 * n);
    }
}

// Gathers cells written one by one and writes each unbroken run of
// neighbouring cells at once, in the order they came: video memory and
// last_cell end as the pokes of character then attribute for every cell
// would leave them. Nothing is written before flush() or the end of the
// batch, so a caller that reads video memory flushes first.
class CellBatch {
public:
    CellBatch() = default;
    CellBatch(const CellBatch&) = delete;
    CellBatch& operator=(const CellBatch&) = delete;
    ~CellBatch() { flush(); }

    // The cell whose character byte lies at offset; both its bytes must lie
    // inside the window.
    void put(int32_t offset, uint8_t ch, uint8_t attribute) {
        if (count_ != 0 && (offset != start_ + 2 * count_ || count_ == capacity)) flush();
        if (count_ == 0) start_ = offset;
        bytes_[2 * count_] = ch;
        bytes_[2 * count_ + 1] = attribute;
        ++count_;
    }

    // n cells of the same character and attribute, the first at offset and
    // each next one 2 bytes on: as n calls of put() would take them. Every
    // one of them must lie inside the window.
    void put_run(int32_t offset, uint8_t ch, uint8_t attribute, int32_t n) {
        while (n > 0) {
            if (count_ != 0 && (offset != start_ + 2 * count_ || count_ == capacity)) flush();
            if (count_ == 0) start_ = offset;
            const int32_t take = n < capacity - count_ ? n : capacity - count_;
            for (int32_t j = count_; j < count_ + take; ++j) {
                bytes_[2 * j] = ch;
                bytes_[2 * j + 1] = attribute;
            }
            count_ += take;
            offset += 2 * take;
            n -= take;
        }
    }

    // Writes the gathered cells.
    void flush() {
        poke_span(start_, bytes_, 2 * count_);
        count_ = 0;
    }

private:
    static constexpr int32_t capacity = 80;
    int32_t start_ = 0;
    int32_t count_ = 0;
    uint8_t bytes_[capacity * 2];
};

// Writes `length` characters of text in one attribute into consecutive cells
// from the offset `first` on, past column 80 into the next row, and stops
// where a cell's attribute byte would leave the window: what scr_puts does
// once it has the cursor's offset. last_cell ends on the last byte written.
inline void write_text(int32_t first, const char* text, size_t length, uint8_t attribute) {
    // Cells are built in a small run on the side and written a run at a time.
    constexpr size_t run_cells = 80;
    uint8_t run[run_cells * 2];
    for (size_t i = 0; i < length;) {
        const int32_t offset = first + int32_t(2 * i);
        size_t n = 0;
        while (i + n < length && n < run_cells && in_window(offset + int32_t(2 * n) + 1)) {
            run[2 * n] = uint8_t(text[i + n]);
            run[2 * n + 1] = attribute;
            ++n;
        }
        if (n == 0) break;
        poke_span(offset, run, int32_t(2 * n));
        i += n;
    }
}

}  // namespace video

// The library's attribute rule, applied once per writing call: a foreground
// above 7 sets bright_ok for good; a background above 7 is reduced by 8 in
// place (the caller stores it back); returns the attribute byte built from
// the low bytes of the two colours, 8 less while bright_ok is 0 (modulo 256).
uint8_t attribute_rule(int16_t fg, int16_t& bg);
