#include "tokens.h"

#include <cctype>

namespace qcc {
namespace {

bool ident_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80; }
bool ident_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// The longest punctuators first, so that a prefix does not win.
const char* const puncts[] = {"%:%:", "...", "<<=", ">>=", "->*", "<=>", "::", "->", "++", "--", "<<", ">>", "<=",
                              ">=",   "==",  "!=",  "&&",  "||",  "+=",  "-=", "*=", "/=", "%=", "&=", "|=", "^=",
                              "##",   ".*",  "<:",  ":>",  "<%",  "%>",  "%:"};

}  // namespace

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    out.reserve(s.size() / 6 + 16);
    const size_t n = s.size();
    size_t i = 0;
    std::uint32_t line = 1;
    bool line_start = true;  // only blanks and comments so far on this line
    // Skips a comment at i if there is one; counts its lines.
    auto skip_comment = [&]() -> bool {
        if (i + 1 >= n || s[i] != '/') return false;
        if (s[i + 1] == '/') {
            // A line comment ends at a newline not escaped by a backslash.
            i += 2;
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
            return true;
        }
        if (s[i + 1] == '*') {
            i += 2;
            while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            i = i < n ? i + 2 : n;
            return true;
        }
        return false;
    };
    // Skips a quoted literal starting at i (quote q); an unclosed one ends
    // at the line's end, as the preprocessor takes it.
    auto skip_quoted = [&](char q) {
        ++i;
        while (i < n && s[i] != q && s[i] != '\n') {
            if (s[i] == '\\' && i + 1 < n) {
                if (s[i + 1] == '\n') ++line;
                ++i;
            }
            ++i;
        }
        if (i < n && s[i] == q) ++i;
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            ++line;
            ++i;
            line_start = true;
            continue;
        }
        if (c == '\\' && i + 1 < n && s[i + 1] == '\n') {  // a raw line continuation
            ++line;
            i += 2;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r') {
            ++i;
            continue;
        }
        if (skip_comment()) continue;
        Token t;
        t.begin = std::uint32_t(i);
        t.line = line;
        if (c == '#' && line_start) {
            // A preprocessor line: to the first newline not escaped, past
            // comments and literals (a comment may run over lines).
            t.kind = TokKind::directive;
            ++i;
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    ++line;
                    i += 2;
                } else if (s[i] == '"' || s[i] == '\'') {
                    skip_quoted(s[i]);
                } else if (!skip_comment()) {
                    ++i;
                }
            }
        } else if (ident_start(c)) {
            while (i < n && ident_char(static_cast<unsigned char>(s[i]))) ++i;
            // A prefixed literal: L"..", u8"..", R"(..)".
            const std::string_view word = s.substr(t.begin, i - t.begin);
            if (i < n && (s[i] == '"' || s[i] == '\'') &&
                (word == "L" || word == "u" || word == "U" || word == "u8" || word == "R" || word == "LR" ||
                 word == "uR" || word == "UR" || word == "u8R")) {
                if (word.back() == 'R' && s[i] == '"') {
                    // A raw string: R"delim( ... )delim"
                    const size_t open = s.find('(', i);
                    if (open == std::string_view::npos) {
                        i = n;
                    } else {
                        const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
                        const size_t at = s.find(close, open);
                        const size_t stop = at == std::string_view::npos ? n : at + close.size();
                        for (size_t k = i; k < stop; ++k)
                            if (s[k] == '\n') ++line;
                        i = stop;
                    }
                    t.kind = TokKind::string;
                } else {
                    t.kind = s[i] == '"' ? TokKind::string : TokKind::character;
                    skip_quoted(s[i]);
                }
            } else {
                t.kind = TokKind::ident;
            }
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // A preprocessing number: digits, letters, dots, exponent signs.
            t.kind = TokKind::number;
            ++i;
            while (i < n) {
                const unsigned char d = static_cast<unsigned char>(s[i]);
                if ((d == '+' || d == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E' || s[i - 1] == 'p' || s[i - 1] == 'P'))
                    ++i;
                else if (std::isalnum(d) || d == '.' || d == '_' || (d == '\'' && i + 1 < n && std::isalnum(static_cast<unsigned char>(s[i + 1]))))
                    ++i;
                else
                    break;
            }
        } else if (c == '"' || c == '\'') {
            t.kind = c == '"' ? TokKind::string : TokKind::character;
            skip_quoted(char(c));
        } else {
            t.kind = TokKind::punct;
            size_t len = 1;
            for (const char* p : puncts) {
                const std::string_view pv(p);
                if (s.substr(i, pv.size()) == pv) {
                    len = pv.size();
                    break;
                }
            }
            i += len;
        }
        t.end = std::uint32_t(i);
        line_start = false;
        out.push_back(t);
    }
    return out;
}

}  // namespace qcc
