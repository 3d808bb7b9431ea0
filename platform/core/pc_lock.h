// The PC lock (see pc_lock() in machine.h): a recursive lock whose taking
// and letting go by the thread that already holds it, or of a free lock,
// costs an atomic exchange and no call into the C library, since every PC
// entry takes it. A thread that finds it held waits in the kernel (a
// futex, through std::atomic::wait) until it is let go.
#pragma once

#include <atomic>

class PcLock {
public:
    PcLock() = default;
    PcLock(const PcLock&) = delete;
    PcLock& operator=(const PcLock&) = delete;

    // Takes the lock (again, when this thread holds it already).
    void lock() {
        const void* self = this_thread();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        int free = 0;
        if (!state_.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
            wait_for_it();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }

    // Takes the lock when it is free or this thread holds it; else false at once.
    bool try_lock() {
        const void* self = this_thread();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return true;
        }
        int free = 0;
        if (!state_.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
        return true;
    }

    // Lets go of one hold of this thread (which must hold the lock).
    void unlock() {
        if (--depth_ > 0) return;
        owner_.store(nullptr, std::memory_order_relaxed);
        if (state_.exchange(0, std::memory_order_release) == 2) {
            state_.notify_one();
        }
    }

private:
    // A thread's own address: a byte of its thread-local storage.
    static const void* this_thread() {
        static thread_local const char marker = 0;
        return &marker;
    }

    // The slow way in: the lock is held. 2 says someone waits, so that the
    // holder wakes one waiter when it lets go.
    void wait_for_it() {
        int seen = state_.exchange(2, std::memory_order_acquire);
        while (seen != 0) {
            state_.wait(2, std::memory_order_relaxed);
            seen = state_.exchange(2, std::memory_order_acquire);
        }
    }

    std::atomic<int> state_{0};  // 0 free, 1 held, 2 held and someone may wait
    std::atomic<const void*> owner_{nullptr};
    int depth_ = 0;  // the holder's holds; only the holder touches it
};
