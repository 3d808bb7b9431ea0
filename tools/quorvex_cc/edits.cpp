#include "edits.h"

#include <algorithm>
#include <numeric>

namespace qcc {

std::string Edits::apply(std::string_view text) const {
    std::vector<size_t> order(list_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // By position; insertions at one place keep the order they were made in.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return list_[a].begin < list_[b].begin; });
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t at = 0;
    for (size_t k : order) {
        const Edit& e = list_[k];
        if (e.begin < at || e.end < e.begin) continue;  // overlaps a change already made, or is none
        out.append(text.substr(at, e.begin - at));
        if (e.blank) {
            for (size_t i = e.begin; i < e.end; ++i) out.push_back(text[i] == '\n' ? '\n' : ' ');
        } else {
            out += e.text;
            for (size_t i = e.begin; i < e.end; ++i)
                if (text[i] == '\n') out.push_back('\n');
        }
        at = e.end;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace qcc
