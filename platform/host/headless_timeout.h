// The time bound of a headless run: a run that lasts longer in real time
// than QUORVEX_HEADLESS_TIMEOUT (a program that loops for ever, a script
// that never lets it end) is ended with status 124 and a message naming
// the script step it had reached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

inline constexpr int headless_timeout_status = 124;

// Watches one headless host's run from a thread of its own.
class HeadlessTimeout {
public:
    // seconds 0: no bound (no thread). `steps` is the number of steps queued so far.
    explicit HeadlessTimeout(int seconds);
    ~HeadlessTimeout();  // the run is over: the watch ends
    HeadlessTimeout(const HeadlessTimeout&) = delete;
    HeadlessTimeout& operator=(const HeadlessTimeout&) = delete;

    // A step was queued (`where`: FILE:LINE of its script line, or "").
    void queued(const std::string& where);
    // The program took the next step off the script.
    void reached();

private:
    struct Watch;
    std::shared_ptr<Watch> watch_;
};
