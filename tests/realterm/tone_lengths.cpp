// tone_lengths: the tones in a file of raw samples (signed 16-bit, one
// channel, as SDL's disk audio driver writes them), measured from the
// samples: each run of a square wave at one frequency as "tone HZ MS", each
// run of silence (samples of 0) as "silence MS". The frequency is found from
// the rising edges; a new tone starts where the period changes by more than
// 2 %, so notes that follow each other without silence are told apart (the
// one period in which the pitch changes, shorter than 5 ms, counts to the
// next note).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tone_lengths SAMPLES.raw RATE\n");
        return 2;
    }
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 2;
    }
    const double rate = std::atof(argv[2]);
    std::vector<int16_t> s;
    int16_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, sizeof buf[0], 4096, f)) > 0) s.insert(s.end(), buf, buf + n);
    std::fclose(f);

    auto ms = [&](size_t samples) { return double(samples) * 1000.0 / rate; };
    // A run of under 5 ms is the period where the pitch changed: its length
    // goes to the next tone.
    double carried = 0;
    auto tone = [&](double hz, double length) {
        if (length < 5.0) {
            carried += length;
            return;
        }
        std::printf("tone %.1f %.1f\n", hz, length + carried);
        carried = 0;
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == 0) {
            size_t j = i;
            while (j < s.size() && s[j] == 0) ++j;
            std::printf("silence %.1f\n", ms(j - i));
            i = j;
            continue;
        }
        // A sounding run: up to the next sample of 0.
        size_t end = i;
        while (end < s.size() && s[end] != 0) ++end;
        std::vector<size_t> rises;  // the samples where the wave goes up
        for (size_t k = i + 1; k < end; ++k)
            if (s[k - 1] < 0 && s[k] > 0) rises.push_back(k);
        // Runs of equal periods between the rises.
        size_t start = i, first = 0;
        for (size_t r = 1; r <= rises.size(); ++r) {
            const bool last = r == rises.size();
            bool change = last;
            if (!last && r >= first + 2) {
                const double before = double(rises[r - 1] - rises[r - 2]);
                const double now = double(rises[r] - rises[r - 1]);
                change = std::fabs(now - before) > 0.02 * before;
            }
            if (!change) continue;
            // The tone ends where its last whole period ends.
            const size_t stop = last ? end : rises[r - 1];
            const size_t periods = (r - 1) - first;
            const double hz = periods > 0 ? double(periods) * rate / double(rises[r - 1] - rises[first]) : 0;
            tone(hz, ms(stop - start));
            start = stop;
            first = r - 1;
        }
        if (rises.empty()) tone(0, ms(end - i));
        i = end;
    }
    return 0;
}
