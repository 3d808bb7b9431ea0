#include "structure.h"

namespace qcc {

Structure::Structure(std::string_view text, const std::vector<Token>& toks)
    : text_(text), toks_(toks), match_(toks.size(), none), enclosing_(toks.size(), none),
      kinds_(toks.size(), BraceKind::space), nested_(toks.size(), false) {
    std::vector<size_t> open;    // the brackets open now
    std::vector<size_t> braces;  // the braces among them
    for (size_t i = 0; i < toks.size(); ++i) {
        enclosing_[i] = braces.empty() ? none : std::uint32_t(braces.back());
        nested_[i] = !open.empty() && (braces.empty() || open.back() != braces.back());
        if (toks[i].kind != TokKind::punct) continue;
        const std::string_view t = this->text(i);
        if (t == "(" || t == "[" || t == "{") {
            if (t == "{") {
                kinds_[i] = classify(i, enclosing(i));
                braces.push_back(i);
            }
            open.push_back(i);
        } else if (t == ")" || t == "]" || t == "}") {
            const char want = t == ")" ? '(' : t == "]" ? '[' : '{';
            if (open.empty() || this->text(open.back())[0] != want) {
                balanced_ = false;
                return;
            }
            match_[i] = std::uint32_t(open.back());
            match_[open.back()] = std::uint32_t(i);
            if (want == '{') braces.pop_back();
            open.pop_back();
            enclosing_[i] = braces.empty() ? none : std::uint32_t(braces.back());
            nested_[i] = !open.empty() && (braces.empty() || open.back() != braces.back());
        }
    }
    if (!open.empty()) balanced_ = false;
}

BraceKind Structure::classify(size_t brace, size_t outer) const {
    const BraceKind outer_kind = outer == npos ? BraceKind::space : kinds_[outer];
    if (outer_kind == BraceKind::init || outer_kind == BraceKind::enumeration) return BraceKind::init;
    if (brace == 0) return BraceKind::code;
    // Back over the head: names, '::', ':' and ',' (base classes), access words.
    size_t j = brace;
    while (j > 0) {
        --j;
        const Token& t = toks_[j];
        if (t.kind == TokKind::directive) continue;
        const std::string_view w = text(j);
        if (w == "struct" || w == "union" || w == "class") return BraceKind::record;
        if (w == "enum") return BraceKind::enumeration;
        if (w == "namespace") return BraceKind::space;
        if (t.kind == TokKind::string && j > 0 && text(j - 1) == "extern") return BraceKind::space;
        if (w == ")" && match(j) != npos) {
            // __attribute__((...)) in a record's head, or a function's or a
            // statement's head: code.
            const size_t o = match(j);
            if (o > 0 && (text(o - 1) == "__attribute__" || text(o - 1) == "__declspec" || text(o - 1) == "alignas")) {
                j = o - 1;
                continue;
            }
            return BraceKind::code;
        }
        if (t.kind == TokKind::ident || w == "::" || w == "," || w == ":" || w == "<" || w == ">") {
            if (w == "else" || w == "do" || w == "try" || w == "return") return w == "return" ? BraceKind::init : BraceKind::code;
            if (w == "const" || w == "noexcept" || w == "override" || w == "final" || w == "volatile") continue;
            if (w == ":" || w == ",") {
                // A label or a base-class list; in a block, a label's colon.
                if (outer_kind == BraceKind::code && w == ":") return BraceKind::code;
                if (w == "," && outer_kind == BraceKind::code) return BraceKind::init;
            }
            continue;
        }
        if (w == "=" || w == "(" || w == "[" || w == "," || w == "?" || t.kind == TokKind::number) return BraceKind::init;
        if (w == ";" || w == "{" || w == "}") {
            // A block after a statement, or (K&R) a function's body after its
            // parameters' declarations.
            return outer_kind == BraceKind::record ? BraceKind::init : BraceKind::code;
        }
        return outer_kind == BraceKind::code ? BraceKind::code : BraceKind::init;
    }
    return BraceKind::code;
}

size_t Structure::statement_start(size_t i) const {
    // The first token that is not a preprocessor line, at or after j.
    size_t j = start_at(i);
    while (j < i && toks_[j].kind == TokKind::directive) ++j;
    return j;
}

size_t Structure::start_at(size_t i) const {
    const size_t level = enclosing(i);
    size_t j = i;
    while (j > 0) {
        const size_t k = j - 1;
        const Token& t = toks_[k];
        if (t.kind == TokKind::directive) {
            j = k;
            continue;
        }
        const std::string_view w = text(k);
        if ((w == ")" || w == "]") && match(k) != npos) {
            j = match(k);
            continue;
        }
        if (w == "}" && match(k) != npos) {
            const size_t o = match(k);
            if (kinds_[o] == BraceKind::init || kinds_[o] == BraceKind::record || kinds_[o] == BraceKind::enumeration) {
                // Within this declaration (an initialiser, a record defined in it)
                // unless a ';' or the end of a code block stood there.
                j = o;
                continue;
            }
            return j;
        }
        if (w == ";" && enclosing(k) == level) return j;
        if (w == "{" && k == level) return j;
        if (w == ":" && level != npos && kinds_[level] == BraceKind::code && enclosing(k) == level && !nested_[k]) {
            // A label (case X:, default:, name:), not the ':' of '?:'.
            size_t q = k;
            bool question = false;
            while (q > 0) {
                --q;
                const std::string_view v = text(q);
                if (v == "?") {
                    question = true;
                    break;
                }
                if (v == ";" || v == "{" || v == "}" || v == "case" || v == "default") break;
                if ((v == ")" || v == "]") && match(q) != npos) q = match(q);
            }
            if (!question) return j;
        }
        j = k;
    }
    return 0;
}

}  // namespace qcc
