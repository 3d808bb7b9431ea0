// Channel 0 of the interval timer and its interrupt (IRQ 0, INT 08h): 18.2
// times a second the BIOS counts the tick at 0040:006Ch, whatever the
// program is doing. A program that computes without calling the PC (a
// benchmark of the time timing its loop by the tick count, a wait for the
// next tick) sees the count move as on the PC. Only a host on the real
// clock has it: the headless host's clock moves when the program waits.
//
// A program that polls (an idle main loop) brings the count up to date at
// its polls (program_polled), and the timer's own thread sleeps meanwhile:
// each of its ticks is due a tick period after the latest poll, so it
// wakes only for a program that has stopped polling for that long.
#pragma once

#include <cstdint>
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

    // The program's thread polled and found nothing (PC lock held): the
    // count as the interrupt would have it now, and the thread's next tick
    // a tick period later. Cheap when called again within a few ms.
    void program_polled();

private:
    void run();

    Machine& machine_;
    int timer_fd_ = -1;  // a timerfd of the tick period; -1: the thread ticks on its own clock
    int stop_fd_ = -1;   // an eventfd that ends the thread
    int64_t polled_us_ = 0;  // the latest poll that moved the thread's tick (program's thread)
    std::thread thread_;
};
