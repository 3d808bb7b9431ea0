#include "dos_text.h"

namespace qcc {

std::string dos_text(const std::string& raw) {
    const size_t stop = raw.find('\x1a');
    const size_t n = stop == std::string::npos ? raw.size() : stop;
    std::string out;
    out.reserve(n + 1);
    for (size_t i = 0; i < n; ++i) {
        if (raw[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < n && raw[i + 1] == '\n') ++i;  // CR LF: one line end
        } else {
            out.push_back(raw[i]);
        }
    }
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
    return out;
}

}  // namespace qcc
