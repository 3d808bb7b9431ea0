#include "source_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dos_text.h"
#include "inline_asm.h"
#include "interrupt_frames.h"
#include "edits.h"
#include "includes.h"
#include "structure.h"
#include "tokens.h"

namespace qcc {

std::string quoted(const fs::path& p) {
    std::string out = "\"";
    for (char c : p.string()) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

void Copier::begin_unit(Lang lang) {
    lang_ = lang;
    tu_ = TuState{};
    copies_.clear();
    catalogue_ = false;
}

std::optional<std::string> Copier::system_name(const std::string& name) const {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    for (const fs::path& d : system_dirs_)
        if (auto hit = find_include(d, n)) return hit->lexically_relative(d).string();
    return std::nullopt;
}

bool Copier::is_system_file(const fs::path& p) const {
    std::error_code ec;
    const std::string s = fs::weakly_canonical(p, ec).string();
    for (const fs::path& d : system_dirs_) {
        const std::string ds = fs::weakly_canonical(d, ec).string();
        if (!ds.empty() && s.rfind(ds + "/", 0) == 0) return true;
    }
    return false;
}

fs::path Copier::copy(const fs::path& original) {
    std::error_code ec;
    const fs::path key = fs::weakly_canonical(original, ec);
    if (auto it = copies_.find(key); it != copies_.end()) return it->second;
    const fs::path dir = tmp_ / std::to_string(counter_++);
    fs::create_directories(dir, ec);
    // The copy is named as the original where that name is plain (an
    // include name takes no escapes), so that the linker's messages, which
    // name the compiled file, name the user's; the #line directive names
    // the original for the compiler's.
    std::string plain = original.filename().string();
    if (plain.empty() || plain.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-+") !=
                             std::string::npos)
        plain = "copy";
    const fs::path target = dir / plain;
    copies_[key] = target;
    copy_to_original_[target.string()] = original.string();
    originals_.insert(original);
    std::ifstream in(original, std::ios::binary);
    if (!in) {
        problems_.push_back(original.string() + ": cannot be read: " + std::strerror(errno));
        return target;
    }
    std::string text;
    {
        std::string raw;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size >= std::streamoff(0xF0000000u)) {
            problems_.push_back(original.string() + ": too large to compile (4 GiB or more)");
            return target;
        }
        if (size > 0) {
            raw.resize(size_t(size));
            in.read(raw.data(), size);
            raw.resize(size_t(in.gcount()));
        } else {
            std::stringstream s;  // a pipe or a device: read to its end
            s << in.rdbuf();
            raw = s.str();
        }
        text = dos_text(raw);
    }
    // An interrupt function's register parameters are tied to its frame;
    // inline assembly becomes calls of the kit's 8086 (inline_asm.h).
    InlineAsmResult assembled = inline_asm_translate(tie_interrupt_frames(text), original.string());
    problems_.insert(problems_.end(), assembled.problems.begin(), assembled.problems.end());
    text = std::move(assembled.text);
    const std::vector<Token> toks = tokenize(text);
    Edits edits;
    // The include lines first, in order: a header's copy is made (and its
    // records and tags known) before this file's passes.
    for (const Token& t : toks) {
        if (t.kind != TokKind::directive) continue;
        if (auto line = include_line(original, t.line, tok_text(text, t))) edits.replace(t.begin, t.end, *line);
        if (!problems_.empty()) return target;
    }
    const Structure structure(text, toks);
    std::vector<std::string> warnings;
    transform({text, toks, structure, lang_, opts_.word_align, original.string(), opts_.dos_records}, tu_, edits, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
    std::ofstream out(target, std::ios::binary);
    out << assembled.preamble << "#line 1 " << quoted(original) << "\n" << edits.apply(text);
    if (!out) problems_.push_back(target.string() + ": cannot be written: " + std::strerror(errno));
    return target;
}

std::optional<std::string> Copier::include_line(const fs::path& original, unsigned, std::string_view d) {
    // # include <name> rest   or   # include "name" rest
    size_t i = 1;
    auto blanks = [&]() {
        while (i < d.size() && (d[i] == ' ' || d[i] == '\t')) ++i;
    };
    blanks();
    if (d.substr(i, 7) != "include" || (i + 7 < d.size() && (std::isalnum(static_cast<unsigned char>(d[i + 7])) || d[i + 7] == '_')))
        return std::nullopt;
    i += 7;
    blanks();
    if (i >= d.size() || (d[i] != '<' && d[i] != '"')) return std::nullopt;  // a macro's name
    const bool quote = d[i] == '"';
    const size_t close = d.find(quote ? '"' : '>', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string head(d.substr(0, i));
    const std::string name(d.substr(i + 1, close - i - 1));
    const std::string rest(d.substr(close + 1));
    if (name.find('\n') != std::string::npos) return std::nullopt;
    // After an include GCC goes on in the including file's own (#line)
    // numbering. The program's own headers: beside the including file
    // (quoted names), then in the -I folders.
    std::vector<fs::path> dirs;
    if (quote) dirs.push_back(original.parent_path().empty() ? fs::path(".") : original.parent_path());
    for (const fs::path& dir : opts_.include_dirs) dirs.push_back(dir);
    for (const fs::path& dir : dirs) {
        if (auto hit = find_include(dir, name)) {
            if (is_system_file(*hit)) break;
            return head + "\"" + copy(*hit).string() + "\"" + rest;
        }
    }
    std::string normal = name;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    if (lower(normal) == "libintl.h") catalogue_ = true;
    if (auto real = system_name(normal)) normal = *real;
    return head + "<" + normal + ">" + rest;
}

}  // namespace qcc
