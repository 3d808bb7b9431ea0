// The record of the speaker's tones a headless run writes for tests
// (QUORVEX_TONE_LOG, the script's `tones FILE` step).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "headless.h"

// One line a tone: "START LENGTH HZ", the start in milliseconds since the
// PC started (start_ms), the length in milliseconds (a tone still sounding
// counts up to now_ms) and the frequency rounded to whole hertz, e.g.
// "120 250 440". In the order the tones sounded.
std::string tone_log_text(const std::vector<ToneRecord>& tones, int64_t start_ms, int64_t now_ms);
