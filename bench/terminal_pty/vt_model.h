// A small model of a VT terminal, enough to see what a program's output
// shows: UTF-8 text (autowrap off), CUP, CUF, CUB, CUU, CUD, CR, LF, ECH,
// EL, ED 2, SGR colours (16 colours, 256 colours below 16), REP, cursor
// visibility. Other sequences are skipped. Erased cells take the pen's
// background, as with background colour erase.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VtCell {
    uint32_t cp = ' ';
    int8_t fg = -1;  // ANSI colour 0-15, -1 the default
    int8_t bg = -1;
    uint8_t blink = 0;
    uint8_t underline = 0;
    bool operator==(const VtCell&) const = default;
};

class VtModel {
public:
    VtModel(int cols, int rows) : cols_(cols), rows_(rows), cells_(size_t(cols * rows)) {}

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    const VtCell& at(int col, int row) const { return cells_[size_t(row * cols_ + col)]; }
    const std::vector<VtCell>& cells() const { return cells_; }
    int cursor_col() const { return x_; }
    int cursor_row() const { return y_; }
    bool cursor_visible() const { return cursor_visible_; }

    // The glyphs of a row as UTF-8.
    std::string row_text(int row) const {
        std::string s;
        for (int c = 0; c < cols_; ++c) append_utf8(s, at(c, row).cp);
        return s;
    }

    void feed(std::string_view bytes) {
        for (char ch : bytes) step(uint8_t(ch));
    }

private:
    enum class State { ground, esc, csi, osc, skip_one };

    static void append_utf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) s += char(cp);
        else if (cp < 0x800) { s += char(0xC0 | cp >> 6); s += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) { s += char(0xE0 | cp >> 12); s += char(0x80 | (cp >> 6 & 0x3F)); s += char(0x80 | (cp & 0x3F)); }
        else { s += char(0xF0 | cp >> 18); s += char(0x80 | (cp >> 12 & 0x3F)); s += char(0x80 | (cp >> 6 & 0x3F)); s += char(0x80 | (cp & 0x3F)); }
    }

    void put(uint32_t cp) {
        if (x_ < cols_ && y_ < rows_) {
            VtCell& c = cells_[size_t(y_ * cols_ + x_)];
            c = pen_;
            c.cp = cp;
        }
        last_ = cp;
        if (x_ < cols_ - 1) ++x_;
    }

    void erase(int row, int from, int to) {
        VtCell blank;
        blank.bg = pen_.bg;
        for (int c = std::max(from, 0); c < std::min(to, cols_); ++c) cells_[size_t(row * cols_ + c)] = blank;
    }

    void step(uint8_t b) {
        switch (state_) {
        case State::ground:
            if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
                utf8_ = utf8_ << 6 | (b & 0x3F);
                if (--utf8_left_ == 0) put(utf8_);
                return;
            }
            utf8_left_ = 0;
            if (b == 0x1B) state_ = State::esc;
            else if (b == '\r') x_ = 0;
            else if (b == '\n') { if (y_ < rows_ - 1) ++y_; }
            else if (b == '\b') { if (x_ > 0) --x_; }
            else if (b < 0x20 || b == 0x7F) {}
            else if (b < 0x80) put(b);
            else if ((b & 0xE0) == 0xC0) { utf8_ = b & 0x1F; utf8_left_ = 1; }
            else if ((b & 0xF0) == 0xE0) { utf8_ = b & 0x0F; utf8_left_ = 2; }
            else { utf8_ = b & 0x07; utf8_left_ = 3; }
            return;
        case State::esc:
            if (b == '[') { state_ = State::csi; params_.clear(); }
            else if (b == ']') state_ = State::osc;
            else if (b == '(' || b == ')' || b == '#') state_ = State::skip_one;
            else state_ = State::ground;
            return;
        case State::skip_one:
            state_ = State::ground;
            return;
        case State::osc:
            if (b == 0x07) state_ = State::ground;
            else if (b == 0x1B) state_ = State::esc;  // ST: ESC backslash
            return;
        case State::csi:
            if (b >= 0x20 && b <= 0x3F) { params_ += char(b); return; }
            csi(char(b));
            state_ = State::ground;
            return;
        }
    }

    std::vector<int> numbers(size_t from) const {
        std::vector<int> v;
        int cur = -1;
        for (size_t i = from; i < params_.size(); ++i) {
            char c = params_[i];
            if (c >= '0' && c <= '9') cur = (cur < 0 ? 0 : cur * 10) + (c - '0');
            else if (c == ';' || c == ':') { v.push_back(cur); cur = -1; }
        }
        v.push_back(cur);
        return v;
    }

    void sgr(const std::vector<int>& v) {
        for (size_t i = 0; i < v.size(); ++i) {
            int p = v[i] < 0 ? 0 : v[i];
            if (p == 0) { VtCell reset; pen_ = reset; }
            else if (p == 5) pen_.blink = 1;
            else if (p == 25) pen_.blink = 0;
            else if (p == 4) pen_.underline = 1;
            else if (p == 24) pen_.underline = 0;
            else if (p >= 30 && p <= 37) pen_.fg = int8_t(p - 30);
            else if (p >= 90 && p <= 97) pen_.fg = int8_t(p - 90 + 8);
            else if (p == 39) pen_.fg = -1;
            else if (p >= 40 && p <= 47) pen_.bg = int8_t(p - 40);
            else if (p >= 100 && p <= 107) pen_.bg = int8_t(p - 100 + 8);
            else if (p == 49) pen_.bg = -1;
            else if ((p == 38 || p == 48) && i + 2 < v.size() && v[i + 1] == 5) {
                (p == 38 ? pen_.fg : pen_.bg) = int8_t(v[i + 2] & 15);
                i += 2;
            } else if ((p == 38 || p == 48) && i + 4 < v.size() && v[i + 1] == 2) {
                i += 4;  // 24-bit colours are not modelled
            }
        }
    }

    void csi(char final_byte) {
        if (!params_.empty() && params_[0] == '?') {
            std::vector<int> v = numbers(1);
            for (int mode : v)
                if (mode == 25) cursor_visible_ = final_byte == 'h';
            return;
        }
        if (!params_.empty() && (params_.back() == ' ' || params_[0] == '>' || params_[0] == '=')) return;
        std::vector<int> v = numbers(0);
        auto arg = [&](size_t i, int def) { return i < v.size() && v[i] > 0 ? v[i] : def; };
        switch (final_byte) {
        case 'H': case 'f':
            y_ = std::min(arg(0, 1), rows_) - 1;
            x_ = std::min(arg(1, 1), cols_) - 1;
            break;
        case 'C': x_ = std::min(x_ + arg(0, 1), cols_ - 1); break;
        case 'D': x_ = std::max(x_ - arg(0, 1), 0); break;
        case 'A': y_ = std::max(y_ - arg(0, 1), 0); break;
        case 'B': y_ = std::min(y_ + arg(0, 1), rows_ - 1); break;
        case 'G': x_ = std::min(arg(0, 1), cols_) - 1; break;
        case 'd': y_ = std::min(arg(0, 1), rows_) - 1; break;
        case 'X': erase(y_, x_, x_ + arg(0, 1)); break;
        case 'K': {
            int mode = v.empty() || v[0] < 0 ? 0 : v[0];
            if (mode == 0) erase(y_, x_, cols_);
            else if (mode == 1) erase(y_, 0, x_ + 1);
            else erase(y_, 0, cols_);
            break;
        }
        case 'J': {
            int mode = v.empty() || v[0] < 0 ? 0 : v[0];
            if (mode == 2 || mode == 3) for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
            else if (mode == 0) { erase(y_, x_, cols_); for (int r = y_ + 1; r < rows_; ++r) erase(r, 0, cols_); }
            break;
        }
        case 'b':  // REP: the last glyph again
            for (int n = arg(0, 1); n > 0; --n) put(last_);
            break;
        case 'm': sgr(v); break;
        default: break;
        }
    }

    int cols_, rows_;
    std::vector<VtCell> cells_;
    int x_ = 0, y_ = 0;
    VtCell pen_;
    bool cursor_visible_ = true;
    uint32_t last_ = ' ';
    State state_ = State::ground;
    std::string params_;
    uint32_t utf8_ = 0;
    int utf8_left_ = 0;
};
