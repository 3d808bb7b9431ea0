// The C and C++ tokens of one source file, as the driver's transforms see
// them: identifiers, numbers, string and character literals, punctuators,
// and each preprocessor line whole. Comments and blanks lie between tokens
// and are kept in the text untouched. The scanner is a loop over the text
// (no recursion), so a long line or a large file costs only its length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qcc {

enum class TokKind : std::uint8_t { ident, number, string, character, punct, directive };

struct Token {
    std::uint32_t begin = 0;  // offset of the first byte in the text
    std::uint32_t end = 0;    // offset after the last byte
    std::uint32_t line = 0;   // 1-based line of the first byte
    TokKind kind = TokKind::punct;
};

// The tokens of text (LF line ends, as dos_text() gives). A text of 4 GiB
// or more is refused by the caller before this is reached.
std::vector<Token> tokenize(std::string_view text);

// The token's text.
inline std::string_view tok_text(std::string_view text, const Token& t) {
    return text.substr(t.begin, t.end - t.begin);
}

}  // namespace qcc
