// The private copies of a translation unit's files: each source and each of
// the program's own headers is read as DOS text, its include names are
// resolved as DOS resolved them (a program's header is copied too; a
// system header is named in its real case), and the dialect's passes
// change the copy (dialect.h). A #line directive at the top of each copy
// names the original, so that every diagnostic names the user's file.
//
// The stages of a copy, in copy(): the bytes as DOS text (dos_text.h) ->
// tokens (tokens.h) -> the include lines resolved (the program's headers
// copied first) -> the structure (structure.h) -> the dialect's passes
// (dialect.h), each adding edits -> the edits made (edits.h). A new pass
// over the tokens adds its edits beside the others, keeping every line
// where it was.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialect.h"
#include "options.h"

namespace qcc {

class Copier {
public:
    // Copies go under folder tmp; system_dirs are the kit's and the host's
    // include folders.
    Copier(const Options& opts, fs::path tmp, std::vector<fs::path> system_dirs)
        : opts_(opts), tmp_(std::move(tmp)), system_dirs_(std::move(system_dirs)) {}

    // Starts a new translation unit of language lang (its copies are its own).
    void begin_unit(Lang lang);
    // The copy of the program's file original (made once a unit), named by path.
    fs::path copy(const fs::path& original);

    // Fatal findings, each one line.
    const std::vector<std::string>& problems() const { return problems_; }
    // Whether the unit includes <libintl.h>, so that its gettext is glibc's.
    bool message_catalogue() const { return catalogue_; }
    // Every copy made, by the original it stands for (for dependency files).
    const std::map<std::string, std::string>& copy_to_original() const { return copy_to_original_; }
    void name_copy(const std::string& copy, const std::string& original) { copy_to_original_[copy] = original; }
    // The program's own files read so far (sources and headers), as found.
    const std::set<fs::path>& originals() const { return originals_; }

private:
    const Options& opts_;
    fs::path tmp_;
    std::vector<fs::path> system_dirs_;
    Lang lang_ = Lang::c;
    TuState tu_;
    std::map<fs::path, fs::path> copies_;  // original (canonical) -> copy, this unit
    std::map<std::string, std::string> copy_to_original_;
    std::set<fs::path> originals_;
    std::vector<std::string> problems_;
    int counter_ = 0;
    bool catalogue_ = false;

    std::optional<std::string> system_name(const std::string& name) const;
    bool is_system_file(const fs::path& p) const;
    // The rewritten #include line (text: the directive), or nullopt to keep it.
    std::optional<std::string> include_line(const fs::path& original, unsigned line, std::string_view directive);
};

// A path written into a #line or #include directive.
std::string quoted(const fs::path& p);

}  // namespace qcc
