// The timer's interrupt (see timer_tick.h).
#include "timer_tick.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "far_views.h"
#include "machine.h"

namespace {

// 65536 / 1193182 s between two interrupts of channel 0.
constexpr int64_t tick_period_us = 54925;
// Polls closer together than this move the thread's tick only once.
constexpr int64_t poll_step_us = 5000;

int64_t steady_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

itimerspec ticks_from_now() {
    constexpr timespec period{0, tick_period_us * 1000};
    return itimerspec{period, period};
}

// The count brought up to date, as INT 08h keeps it (PC lock held).
void tick(Machine& m) {
    clock_read(m);
    far_views_timer_tick();
}

}  // namespace

TimerTick::TimerTick(Machine& m) : machine_(m) {
    timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (timer_fd_ >= 0) {
        const itimerspec first = ticks_from_now();
        timerfd_settime(timer_fd_, 0, &first, nullptr);
    }
    // Without a way to stop it the thread is not started: the count then
    // moves at the polls and the clock services only.
    stop_fd_ = eventfd(0, EFD_CLOEXEC);
    if (stop_fd_ >= 0) thread_ = std::thread([this] { run(); });
}

TimerTick::~TimerTick() {
    if (stop_fd_ >= 0) {
        const uint64_t one = 1;
        while (::write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
    if (thread_.joinable()) thread_.join();
    for (int fd : {timer_fd_, stop_fd_})
        if (fd >= 0) ::close(fd);
}

void TimerTick::program_polled() {
    const int64_t now = steady_us();
    if (now - polled_us_ < poll_step_us) return;
    polled_us_ = now;
    tick(machine_);
    if (timer_fd_ >= 0) {
        const itimerspec next = ticks_from_now();
        timerfd_settime(timer_fd_, 0, &next, nullptr);
    }
}

void TimerTick::run() {
    for (;;) {
        // Without a timerfd (none could be made) the thread ticks on the
        // poll's time-out, a tick period after the last.
        pollfd fds[2] = {{timer_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        const int n = ::poll(fds, 2, timer_fd_ >= 0 ? -1 : int(tick_period_us / 1000));
        if (n < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            uint64_t expirations = 0;
            if (::read(timer_fd_, &expirations, sizeof expirations) < 0) continue;
        } else if (timer_fd_ >= 0) {
            continue;
        }
        // While the program is inside the PC its services keep the count
        // themselves; outside it this interrupt does, as INT 08h did.
        PcLock& lock = pc_lock();
        if (!lock.try_lock()) continue;
        tick(machine_);
        lock.unlock();
    }
}
