// The register parameters of interrupt functions (see interrupt_frames.h).
#include "interrupt_frames.h"

#include <cctype>
#include <vector>

namespace {

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Marks the bytes of comments, strings and character constants.
std::vector<bool> code_mask(const std::string& t) {
    std::vector<bool> code(t.size(), true);
    for (size_t i = 0; i < t.size();) {
        if (t.compare(i, 2, "//") == 0) {
            while (i < t.size() && t[i] != '\n') code[i++] = false;
        } else if (t.compare(i, 2, "/*") == 0) {
            const size_t end = t.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? t.size() : end + 2;
            while (i < stop) code[i++] = false;
        } else if (t[i] == '"' || t[i] == '\'') {
            const char quote = t[i];
            code[i++] = false;
            while (i < t.size() && t[i] != quote && t[i] != '\n') {
                if (t[i] == '\\' && i + 1 < t.size()) code[i++] = false;
                code[i++] = false;
            }
            if (i < t.size()) code[i++] = false;
        } else {
            ++i;
        }
    }
    return code;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The name a parameter declaration gives: its last word, when the
// declaration has a type before it.
std::string parameter_name(const std::string& decl) {
    const std::string d = trim(decl);
    size_t end = d.size();
    while (end > 0 && !word_char(d[end - 1])) {
        if (!std::isspace(static_cast<unsigned char>(d[end - 1]))) return "";  // a declarator, not a plain name
        --end;
    }
    size_t start = end;
    while (start > 0 && word_char(d[start - 1])) --start;
    if (start == end || trim(d.substr(0, start)).empty()) return "";  // no type: unnamed
    const std::string name = d.substr(start, end - start);
    for (const char* type_word : {"unsigned", "int", "short", "long", "char", "signed", "void", "const", "volatile"})
        if (name == type_word) return "";
    return name;
}

}  // namespace

std::string tie_interrupt_frames(const std::string& text) {
    const std::vector<bool> code = code_mask(text);
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!code[i] || text[i] != 'i' || (i > 0 && word_char(text[i - 1]) && text[i - 1] != '_')) continue;
        size_t word = i;
        while (word > 0 && text[word - 1] == '_') --word;
        if (word > 0 && word_char(text[word - 1])) continue;
        if (text.compare(i, 9, "interrupt") != 0 || (i + 9 < text.size() && word_char(text[i + 9]))) continue;
        const int order = i - word == 0 ? 0 : 1;  // interrupt: Turbo C; _interrupt, __interrupt: Microsoft C
        // Up to the parameter list: words only (far, the name), no punctuation.
        size_t open = i + 9;
        while (open < text.size() && code[open] &&
               (word_char(text[open]) || std::isspace(static_cast<unsigned char>(text[open]))))
            ++open;
        if (open >= text.size() || text[open] != '(' || !code[open]) continue;
        const size_t close = text.find_first_of("()", open + 1);
        if (close == std::string::npos || text[close] != ')') continue;
        size_t brace = close + 1;
        while (brace < text.size() && std::isspace(static_cast<unsigned char>(text[brace]))) ++brace;
        if (brace >= text.size() || text[brace] != '{' || !code[brace]) continue;
        // The parameters: a plain list of named ones.
        std::vector<std::string> names;
        bool plain = true;
        const std::string list = text.substr(open + 1, close - open - 1);
        const std::string whole = trim(list);
        if (whole.empty() || whole == "void" || whole == "...") continue;
        size_t from = 0;
        for (;;) {
            const size_t comma = list.find(',', from);
            const std::string decl = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            if (trim(decl) == "...") break;
            const std::string name = parameter_name(decl);
            if (name.empty()) {
                plain = false;
                break;
            }
            names.push_back(name);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        if (!plain || names.empty()) continue;
        std::string tie = " QUORVEX_INTERRUPT_FRAME(" + std::to_string(order);
        for (const std::string& n : names) tie += ", QUORVEX_FRAME_VAR(" + n + ")";
        tie += ")";
        out.append(text, copied, brace + 1 - copied);
        out += tie;
        copied = brace + 1;
        i = brace;
    }
    out.append(text, copied, std::string::npos);
    return out;
}
