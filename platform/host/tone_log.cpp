#include "tone_log.h"

#include <cmath>

std::string tone_log_text(const std::vector<ToneRecord>& tones, int64_t start_ms, int64_t now_ms) {
    std::string out;
    for (const ToneRecord& t : tones) {
        const int64_t length = t.length_ms >= 0 ? t.length_ms : now_ms - t.start_ms;
        out += std::to_string(t.start_ms - start_ms) + ' ' + std::to_string(length) + ' ' +
               std::to_string(std::lround(t.hz)) + '\n';
    }
    return out;
}
