// The timer's interrupt (see timer_tick.h).
#include "timer_tick.h"

#include <chrono>

#include "far_views.h"
#include "machine.h"

namespace {

// 65536 / 1193182 s between two interrupts of channel 0.
constexpr auto tick_period = std::chrono::microseconds(54925);

}  // namespace

TimerTick::TimerTick(Machine& m) : machine_(m), thread_([this] { run(); }) {}

TimerTick::~TimerTick() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TimerTick::run() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        if (wake_.wait_for(hold, tick_period, [this] { return stop_; })) return;
        // While the program is inside the PC its services keep the count
        // themselves; outside it this interrupt does, as INT 08h did.
        PcLock& lock = pc_lock();
        if (!lock.try_lock()) continue;
        clock_read(machine_);
        far_views_timer_tick();
        lock.unlock();
    }
}
