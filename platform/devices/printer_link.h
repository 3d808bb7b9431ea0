// What one printer port is connected to: a file (a FIFO or a device too) or a
// command's standard input. The bytes go out on a writer thread of the
// port's own through a bounded queue, so a reader that is slow, stuck or gone
// never blocks the program: the BIOS sees only the link's state.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "printer_command.h"
#include "settings.h"

class PrinterLink {
public:
    // What the port can do now.
    enum class State : uint8_t {
        ready,   // it takes bytes
        full,    // the queue is full: the reader has not kept up
        off,     // a FIFO or device with no reader: opening is tried again on the next use
        failed,  // the file cannot be opened, the command cannot start, or it failed
    };

    // Bytes that may wait for a slow reader.
    static constexpr size_t queue_capacity = 4096;

    // `port` 0-2 names the port in reports (LPT1-LPT3). Opens nothing yet.
    PrinterLink(int port, PrinterSetting setting);
    // Ends the link as end() does, with no time to finish.
    ~PrinterLink();
    PrinterLink(const PrinterLink&) = delete;
    PrinterLink& operator=(const PrinterLink&) = delete;

    // Opens the file or starts the command unless that was done; a port that
    // is off is tried again. Returns the state afterwards.
    State open();

    // The state without opening anything.
    State state();

    // Takes `byte` when the state is ready: written at once when nothing
    // waits before it, else queued for the writer thread. Returns false, and
    // takes nothing, in every other state.
    bool offer(uint8_t byte);

    // Takes as many of the `n` bytes at `data` as the port has room for now,
    // in order, as that many offer() calls would, with one write where
    // nothing waits before them. Returns how many it took.
    size_t offer_many(const uint8_t* data, size_t n);

    // The program sent `n` bytes that the port did not take (it was off,
    // timed out or had failed): counted for the report at the end, since a
    // printout that never arrived must not go unsaid.
    void count_refused(size_t n);

    // Waits at most `ms` real milliseconds for the state to change (room in
    // the queue, a failure). May return early.
    void wait_for_change(int ms);

    // The program is done with the port: the queue gets up to `grace_ms` to
    // reach the reader and a command as long again to finish after the end of
    // its input; a command still running then is ended (SIGTERM, then
    // SIGKILL). Every fault and loss, and what a failing command wrote, is
    // reported on standard error, naming the port and its setting. Later
    // calls do nothing.
    void end(int64_t grace_ms);

private:
    void writer();                       // the writer thread's loop
    bool write_queue_locked();           // writes what the fd takes; false on a write error
    void fail_locked(std::string why);   // the first fault is kept
    void reader_gone_locked();           // the read end closed: count what it left
    void reap_locked(bool block);        // collects the command's exit status
    void report();
    std::string name() const;            // "LPT1 (command:lpr)"

    const int port_;
    const PrinterSetting setting_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<uint8_t> queue_;
    State state_ = State::ready;
    bool opened_ = false;
    bool stopping_ = false;
    bool ended_ = false;
    std::string fault_;        // why the port failed
    uint64_t lost_ = 0;        // bytes taken that never reached the reader
    uint64_t refused_ = 0;     // bytes the program sent that the port never took
    bool refused_off_ = false; // some of them while the printer was off (no reader)
    int fd_ = -1;              // the file, or the write end of the command's input
    bool reader_gone_ = false;
    pid_t pid_ = -1;           // the command, until it is reaped
    pid_t group_ = -1;         // its process group, until ended
    int pidfd_ = -1;           // readable when the command ends (-1: polled instead)
    std::shared_ptr<CommandOutput> output_;  // what the command wrote
    int exit_status_ = -1;     // wait status once reaped
    bool ended_by_us_ = false;
    std::string ending_;       // how end() had to stop the command
    int wake_[2] = {-1, -1};   // wakes the writer thread's poll
    std::thread thread_;
};
