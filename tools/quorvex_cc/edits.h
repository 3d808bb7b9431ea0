// Changes to the driver's private copy of a source, made by offset in its
// DOS text. Every change keeps the text's newlines where they were, so that
// the copy's lines are the original's and GCC's diagnostics name the
// user's line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qcc {

struct Edit {
    std::uint32_t begin = 0, end = 0;  // the replaced range (empty: an insertion at begin)
    std::string text;                  // newline-free
    bool blank = false;                // each byte but newlines becomes a space
};

class Edits {
public:
    // Inserts text before offset at.
    void insert(std::uint32_t at, std::string text) { list_.push_back({at, at, std::move(text), false}); }
    // Replaces [begin, end) with text; the range's newlines are kept after it.
    void replace(std::uint32_t begin, std::uint32_t end, std::string text) {
        list_.push_back({begin, end, std::move(text), false});
    }
    // Blanks [begin, end): each byte but newlines becomes a space.
    void blank(std::uint32_t begin, std::uint32_t end) { list_.push_back({begin, end, std::string(), true}); }
    bool empty() const { return list_.empty(); }
    // The text with the changes made; overlapping ranges keep the first one.
    std::string apply(std::string_view text) const;

private:
    std::vector<Edit> list_;
};

}  // namespace qcc
