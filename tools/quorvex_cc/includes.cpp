#include "includes.h"

#include <algorithm>

namespace qcc {

std::optional<fs::path> find_entry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (name == "." || name == "..") return dir / name;
    if (fs::exists(dir / name, ec)) return dir / name;
    const std::string want = lower(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (lower(it->path().filename().string()) == want) return it->path();
    return std::nullopt;
}

std::optional<fs::path> find_include(const fs::path& dir, const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    if (n.size() > 1 && n[1] == ':') n = n.substr(2);  // a drive letter: the folder searched
    fs::path at = dir;
    if (!n.empty() && n[0] == '/') at = "/";
    for (const std::string& part : split(n, '/')) {
        auto next = find_entry(at, part);
        if (!next) return std::nullopt;
        at = *next;
    }
    std::error_code ec;
    if (!fs::is_regular_file(at, ec)) return std::nullopt;
    return at;
}

}  // namespace qcc
