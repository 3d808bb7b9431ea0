// The bell that stands in for the speaker, rung a few times a second at
// most: a program that clicks the speaker thousands of times a second
// would otherwise flood the terminal with BEL bytes.
#pragma once

#include <cstdint>

class BellLimit {
public:
    // The shortest time between two bells: four a second.
    static constexpr int64_t gap_us = 250000;

    // True when a bell may ring at now_us (and counts it as rung).
    bool allow(int64_t now_us) {
        if (rung_ && now_us - last_us_ < gap_us) return false;
        rung_ = true;
        last_us_ = now_us;
        return true;
    }

private:
    bool rung_ = false;
    int64_t last_us_ = 0;
};
