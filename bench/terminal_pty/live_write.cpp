// Writes a counter into video memory (row 1, columns 1-6) every 7 ms for
// three seconds while it spins, never calling the PC otherwise, and writes
// "value microseconds" for each write (CLOCK_MONOTONIC, after its last
// byte) to the file named by LIVE_WRITE_LOG.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "quorvex.h"

namespace {

int64_t now_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

int main() {
    const char* log_path = std::getenv("LIVE_WRITE_LOG");
    scr_init();
    scr_clear();
    std::vector<int64_t> written;
    const int64_t start = now_us();
    int64_t next = start;
    for (int value = 0;; ++value) {
        while (now_us() < next) {
        }
        if (next - start >= 3000000) break;
        char text[8];
        std::snprintf(text, sizeof text, "%06d", value);
        for (int i = 0; i < 6; ++i) pc_pokeb(0xB800, uint16_t(i * 2), uint8_t(text[i]));
        written.push_back(now_us());
        next += 7000;
    }
    if (log_path) {
        if (FILE* f = std::fopen(log_path, "w")) {
            for (size_t v = 0; v < written.size(); ++v) std::fprintf(f, "%zu %lld\n", v, (long long)written[v]);
            std::fclose(f);
        }
    }
    return 0;
}
