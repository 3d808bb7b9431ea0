// Channel 0 of the interval timer and its interrupt (IRQ 0, INT 08h): 18.2
// times a second the BIOS counts the tick at 0040:006Ch, whatever the
// program is doing. A program that computes without calling the PC (a
// benchmark of the time timing its loop by the tick count, a wait for the
// next tick) sees the count move as on the PC. Only a host on the real
// clock has it: the headless host's clock moves when the program waits.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

struct Machine;

class TimerTick {
public:
    // Starts counting for machine m (whose host runs on the real clock).
    explicit TimerTick(Machine& m);
    // Stops; no tick is counted after it returns.
    ~TimerTick();
    TimerTick(const TimerTick&) = delete;
    TimerTick& operator=(const TimerTick&) = delete;

private:
    void run();

    Machine& machine_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};
