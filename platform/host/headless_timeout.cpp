// The time bound of a headless run (see headless_timeout.h).
#include "headless_timeout.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

#include "dos_console_output.h"
#include "machine.h"
#include "printer_command.h"

struct HeadlessTimeout::Watch {
    std::mutex mutex;
    std::condition_variable over;
    bool live = true;
    int seconds = 0;
    std::vector<std::string> where;  // of each queued step
    size_t taken = 0;                // steps the program has taken

    // What the message says of the run's place in its script.
    std::string place() const {
        if (where.empty()) return "with no script step queued";
        if (taken >= where.size()) return "after the last of its " + std::to_string(where.size()) + " script steps";
        std::string at = "at script step " + std::to_string(taken + 1) + " of " + std::to_string(where.size());
        if (!where[taken].empty()) at += " (" + where[taken] + ")";
        return at;
    }
};

HeadlessTimeout::HeadlessTimeout(int seconds) : watch_(std::make_shared<Watch>()) {
    watch_->seconds = seconds;
    if (seconds <= 0) return;
    // The thread takes no signal: they stay with the program's threads.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        std::thread([w = watch_] {
            std::unique_lock lock(w->mutex);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(w->seconds);
            if (w->over.wait_until(lock, deadline, [&] { return !w->live; })) return;
            const std::string message = "quorvex headless: the run lasted longer than QUORVEX_HEADLESS_TIMEOUT=" +
                                        std::to_string(w->seconds) + " s and was ended " + w->place() + "\n";
            // Ended from here, whatever the program's thread is doing: what
            // it printed and its printer commands go first.
            printer_groups_end_now();
            console_output_release();
            pc_report("%s", message.c_str());
            _exit(headless_timeout_status);
        }).detach();
    } catch (const std::exception&) {
        // No thread, no bound: the run goes on as it would have.
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

HeadlessTimeout::~HeadlessTimeout() {
    std::lock_guard lock(watch_->mutex);
    watch_->live = false;
    watch_->over.notify_all();
}

void HeadlessTimeout::queued(const std::string& where) {
    std::lock_guard lock(watch_->mutex);
    watch_->where.push_back(where);
}

void HeadlessTimeout::reached() {
    std::lock_guard lock(watch_->mutex);
    ++watch_->taken;
}
