// The structure of one file's tokens, as the dialect transforms need it:
// which bracket closes which, what each brace opens (a block of
// statements, a record's body, an enumeration, an initialiser, a
// namespace), and where the statement or declaration holding a token
// begins. Built in one loop over the tokens; preprocessor lines are
// transparent. A file whose brackets do not balance (conditional code
// that opens a brace twice) has no structure, and the transforms that
// need one leave it as it is.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tokens.h"

namespace qcc {

enum class BraceKind : unsigned char { code, record, enumeration, init, space };

class Structure {
public:
    Structure(std::string_view text, const std::vector<Token>& toks);

    bool balanced() const { return balanced_; }
    // The bracket matching the one at i (npos when i is none or unmatched).
    size_t match(size_t i) const { return match_[i] == none ? npos : match_[i]; }
    // The brace enclosing token i (npos: file scope).
    size_t enclosing(size_t i) const { return enclosing_[i] == none ? npos : enclosing_[i]; }
    // What the brace at i opens.
    BraceKind kind(size_t brace) const { return kinds_[brace]; }
    // What token i stands in: the kind of its enclosing brace (space at file scope).
    BraceKind scope(size_t i) const { return enclosing_[i] == none ? BraceKind::space : kinds_[enclosing_[i]]; }
    // Whether token i is inside parentheses or brackets within its brace.
    bool nested(size_t i) const { return nested_[i]; }
    // The first token of the statement or declaration holding token i, at
    // i's own level: after the last ';', '{' or '}' before it at that level,
    // a label's ':' in a block, or the brace itself.
    size_t statement_start(size_t i) const;

    std::string_view text(size_t i) const { return tok_text(text_, toks_[i]); }
    bool is(size_t i, std::string_view word) const { return i < toks_.size() && text(i) == word; }
    size_t size() const { return toks_.size(); }
    const Token& tok(size_t i) const { return toks_[i]; }

    static constexpr size_t npos = size_t(-1);

private:
    std::string_view text_;
    const std::vector<Token>& toks_;
    // Token indices in 32 bits (a source is under 4 GiB), none for npos:
    // the structure of a large source costs 9 bytes a token.
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    std::vector<std::uint32_t> match_, enclosing_;
    std::vector<BraceKind> kinds_;
    std::vector<bool> nested_;
    bool balanced_ = true;
    BraceKind classify(size_t brace, size_t outer) const;
    size_t start_at(size_t i) const;
};

}  // namespace qcc
