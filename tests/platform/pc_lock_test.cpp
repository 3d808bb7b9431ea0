// The PC lock: recursive for the thread that holds it, refused to
// try_lock from another thread meanwhile, and a lock that keeps threads
// that take it at once apart (none loses another's update).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pc_lock.h"

namespace {

bool try_from_another_thread(PcLock& lock) {
    bool got = false;
    std::thread([&] {
        got = lock.try_lock();
        if (got) lock.unlock();
    }).join();
    return got;
}

TEST(PcLock, HeldUntilTheLastHoldIsLetGo) {
    PcLock lock;
    lock.lock();
    EXPECT_TRUE(lock.try_lock());  // the holder again
    lock.lock();
    EXPECT_FALSE(try_from_another_thread(lock));
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(try_from_another_thread(lock));  // one hold left
    lock.unlock();
    EXPECT_TRUE(try_from_another_thread(lock));
}

TEST(PcLock, ThreadsThatWaitTakeItInTurn) {
    PcLock lock;
    long counter = 0;  // guarded by the lock alone
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                lock.lock();
                lock.lock();  // recursion on the way, as event routines do
                if (inside.fetch_add(1) != 0) overlap = true;
                ++counter;
                inside.fetch_sub(1);
                lock.unlock();
                lock.unlock();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_FALSE(overlap.load());
    EXPECT_EQ(counter, 6 * 20000);
    EXPECT_TRUE(try_from_another_thread(lock));
}

}  // namespace
