#include "output_guard.h"

#include <sys/stat.h>

namespace qcc {

std::optional<fs::path> overwritten_input(const fs::path& output, const std::vector<fs::path>& inputs) {
    std::error_code ec;
    const fs::path out = fs::weakly_canonical(fs::absolute(output, ec), ec);
    struct stat os {};
    const bool out_exists = stat(output.c_str(), &os) == 0;
    for (const fs::path& in : inputs) {
        std::error_code e2;
        const fs::path canon = fs::weakly_canonical(fs::absolute(in, e2), e2);
        if (!e2 && !ec && canon == out) return in;
        struct stat is {};
        if (out_exists && stat(in.c_str(), &is) == 0 && is.st_dev == os.st_dev && is.st_ino == os.st_ino) return in;
    }
    return std::nullopt;
}

}  // namespace qcc
