// Printer links: the writer thread, the queue, the command's end and the
// report of what went wrong.
#include "printer_link.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "inert_text.h"
#include "printer_command.h"

namespace {

using Clock = std::chrono::steady_clock;

// Writes with SIGPIPE held back: a reader that has gone makes the write fail
// with EPIPE instead of killing the program. The signal a write raises goes
// to the writing thread; a pending one is taken back before the mask returns.
ssize_t write_quietly(int fd, const void* data, size_t size) {
    sigset_t pipe_only, old;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
    ssize_t n;
    do {
        n = write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    int saved = errno;
    if (n < 0 && errno == EPIPE) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            timespec zero{0, 0};
            sigtimedwait(&pipe_only, nullptr, &zero);
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = saved;
    return n;
}

std::string exit_text(int status) {
    if (WIFEXITED(status)) return "the command exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        const char* name = sigabbrev_np(sig);
        return "the command was ended by signal " + std::to_string(sig) + (name ? std::string(" (SIG") + name + ")" : "");
    }
    return "the command ended with wait status " + std::to_string(status);
}

void write_all(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
}

bool exited_well(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace

PrinterLink::PrinterLink(int port, PrinterSetting setting) : port_(port), setting_(std::move(setting)) {}

PrinterLink::~PrinterLink() { end(0); }

PrinterLink::State PrinterLink::open() {
    std::lock_guard lock(mutex_);
    if (ended_ || state_ == State::failed) return State::failed;
    if (opened_) return queue_.size() >= queue_capacity ? State::full : State::ready;

    if (setting_.kind == PrinterSetting::Kind::file) {
        // Non-blocking, so a FIFO or device never holds the program up: with
        // no reader the open fails with ENXIO, a printer that is switched off.
        fd_ = ::open(setting_.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd_ < 0) {
            if (errno == ENXIO) {
                state_ = State::off;
                return state_;
            }
            fail_locked(std::string("cannot open the file: ") + std::strerror(errno));
            return state_;
        }
    } else {
        std::string why;
        PrinterCommand c = printer_command_start(setting_.target, why);
        if (c.pid < 0) {
            fail_locked("cannot start: " + why);
            return state_;
        }
        fd_ = c.input;
        pid_ = c.pid;
        group_ = c.pid;
        output_ = c.output;
#ifdef SYS_pidfd_open
        pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));  // -1 on old kernels: polled then
#endif
    }
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    opened_ = true;
    state_ = State::ready;
    // The thread takes no signal: they stay with the program's own thread.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        thread_ = std::thread(&PrinterLink::writer, this);
    } catch (const std::system_error& e) {
        fail_locked(std::string("no writer thread: ") + e.what());
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return state_;
}

PrinterLink::State PrinterLink::state() {
    std::lock_guard lock(mutex_);
    if (state_ == State::ready && queue_.size() >= queue_capacity) return State::full;
    return state_;
}

bool PrinterLink::offer(uint8_t byte) {
    std::lock_guard lock(mutex_);
    if (!opened_ || ended_ || state_ != State::ready || queue_.size() >= queue_capacity) return false;
    if (!queue_.empty()) {
        queue_.push_back(byte);
        return true;
    }
    ssize_t n = write_quietly(fd_, &byte, 1);
    if (n == 1) return true;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        queue_.push_back(byte);
        char c = 1;
        ssize_t ignored = write(wake_[1], &c, 1);  // the thread now waits for room in the fd
        (void)ignored;
        return true;
    }
    if (errno == EPIPE) {
        reader_gone_locked();
        fail_locked(setting_.kind == PrinterSetting::Kind::command ? "the command no longer reads its input"
                                                                   : "the reader of the file has gone");
    } else {
        fail_locked(std::string("writing failed: ") + std::strerror(errno));
    }
    return false;
}

size_t PrinterLink::offer_many(const uint8_t* data, size_t n) {
    std::lock_guard lock(mutex_);
    if (!opened_ || ended_ || state_ != State::ready) return 0;
    size_t taken = 0;
    if (queue_.empty() && n > 0) {
        ssize_t put = write_quietly(fd_, data, n);
        if (put > 0) {
            taken = size_t(put);
        } else if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (errno == EPIPE) {
                reader_gone_locked();
                fail_locked(setting_.kind == PrinterSetting::Kind::command ? "the command no longer reads its input"
                                                                           : "the reader of the file has gone");
            } else {
                fail_locked(std::string("writing failed: ") + std::strerror(errno));
            }
            return 0;
        }
    }
    const size_t room = queue_capacity > queue_.size() ? queue_capacity - queue_.size() : 0;
    const size_t queued = std::min(room, n - taken);
    if (queued > 0) {
        const bool was_empty = queue_.empty();
        queue_.insert(queue_.end(), data + taken, data + taken + queued);
        if (was_empty) {
            char c = 1;
            ssize_t ignored = write(wake_[1], &c, 1);  // the thread now waits for room in the fd
            (void)ignored;
        }
    }
    return taken + queued;
}

void PrinterLink::count_refused(size_t n) {
    std::lock_guard lock(mutex_);
    refused_ += n;
    if (state_ == State::off) refused_off_ = true;
}

void PrinterLink::wait_for_change(int ms) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms));
}

void PrinterLink::fail_locked(std::string why) {
    lost_ += queue_.size();
    queue_.clear();
    if (state_ != State::failed) {
        state_ = State::failed;
        fault_ = std::move(why);
    }
    changed_.notify_all();
}

void PrinterLink::reader_gone_locked() {
    if (reader_gone_) return;
    reader_gone_ = true;
    // What still lies in the pipe was taken from the program and never read.
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0 || unread < 0) unread = 0;
    uint64_t left = queue_.size() + uint64_t(unread);
    if (left == 0) return;  // it read everything: only a further byte fails
    lost_ += uint64_t(unread);
    fail_locked(setting_.kind == PrinterSetting::Kind::command ? "the command stopped reading its input"
                                                               : "the reader of the file has gone");
}

bool PrinterLink::write_queue_locked() {
    char chunk[4096];
    while (!queue_.empty()) {
        size_t n = std::min(queue_.size(), sizeof chunk);
        std::copy_n(queue_.begin(), n, chunk);
        ssize_t done = write_quietly(fd_, chunk, n);
        if (done > 0) {
            queue_.erase(queue_.begin(), queue_.begin() + done);
            continue;
        }
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (done < 0 && errno == EPIPE) {
            reader_gone_locked();
        } else {
            fail_locked(std::string("writing failed: ") + std::strerror(errno));
        }
        return false;
    }
    return true;
}

void PrinterLink::reap_locked(bool block) {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return;
    pid_ = -1;
    if (r < 0) return;  // reaped elsewhere: nothing to know
    exit_status_ = status;
    if (!exited_well(status) && !ended_by_us_) fail_locked(exit_text(status));
}

void PrinterLink::writer() {
    for (;;) {
        pollfd fds[3];
        nfds_t n = 0;
        int timeout = -1;
        bool watch_fd;
        int fd_index = -1, pid_index = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            fds[n++] = pollfd{wake_[0], POLLIN, 0};
            if (wake_[0] < 0) timeout = 20;  // no wake pipe: look at the queue now and then
            // POLLERR comes even unasked: it tells that the reader has gone.
            watch_fd = !reader_gone_ && state_ != State::failed;
            if (watch_fd) {
                fd_index = int(n);
                fds[n++] = pollfd{fd_, short(queue_.empty() ? 0 : POLLOUT), 0};
            }
            if (pid_ > 0) {
                if (pidfd_ >= 0) {
                    pid_index = int(n);
                    fds[n++] = pollfd{pidfd_, POLLIN, 0};
                } else if (timeout < 0) {
                    timeout = 50;  // no pidfd: look for its end now and then
                }
            }
        }
        poll(fds, n, timeout);
        char drain[64];
        while (wake_[0] >= 0 && read(wake_[0], drain, sizeof drain) > 0) {
        }
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (fd_index >= 0) {
            short got = fds[fd_index].revents;
            if (got & POLLOUT) write_queue_locked();
            if (got & (POLLERR | POLLHUP)) reader_gone_locked();
        }
        if (pid_index < 0 || (fds[pid_index].revents & POLLIN)) reap_locked(false);
        changed_.notify_all();
    }
}

void PrinterLink::end(int64_t grace_ms) {
    {
        std::unique_lock lock(mutex_);
        if (ended_) return;
        ended_ = true;
        if (!opened_) {
            lock.unlock();
            report();
            return;
        }
        auto deadline = Clock::now() + std::chrono::milliseconds(grace_ms);
        auto drained = [&] { return queue_.empty() || state_ == State::failed; };
        // A wait of more than a second is announced, so the user knows what
        // the program's end waits for.
        auto notice_at = Clock::now() + std::chrono::seconds(1);
        if (!changed_.wait_until(lock, std::min(deadline, notice_at), drained) && deadline > notice_at) {
            write_all(2, "quorvex: " + name() + ": waiting up to " + std::to_string(grace_ms) +
                             " ms for the printer to take the last " + std::to_string(queue_.size()) + " bytes\n");
            changed_.wait_until(lock, deadline, drained);
        }
        if (!queue_.empty())
            fail_locked("the reader did not take the last bytes within " + std::to_string(grace_ms) + " ms");
        stopping_ = true;
    }
    char c = 1;
    ssize_t ignored = write(wake_[1], &c, 1);
    (void)ignored;
    if (thread_.joinable()) thread_.join();
    // A reader of its own on the command's pipe tells, once the command has
    // ended, what it left unread; the command still sees the end of its input
    // when the write end closes.
    int unread_watch = -1;
    if (pid_ > 0 && !reader_gone_)
        unread_watch = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    close(fd_);
    fd_ = -1;

    std::unique_lock lock(mutex_);
    if (pid_ > 0) {
        auto deadline = Clock::now() + std::chrono::milliseconds(grace_ms);
        // A wait of more than a second is announced, so the user knows what the program waits for.
        auto notice_at = Clock::now() + std::chrono::seconds(1);
        bool told = grace_ms <= 1000;
        for (;;) {
            reap_locked(false);
            if (pid_ <= 0 || Clock::now() >= deadline) break;
            if (!told && Clock::now() >= notice_at) {
                told = true;
                write_all(2, "quorvex: " + name() + ": waiting up to " + std::to_string(grace_ms) +
                                 " ms for the command to finish\n");
            }
            lock.unlock();
            if (pidfd_ >= 0) {
                pollfd p{pidfd_, POLLIN, 0};
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>((told ? deadline : std::min(deadline, notice_at)) - Clock::now());
                poll(&p, 1, int(std::max<int64_t>(1, left.count())));
            } else {
                usleep(5000);
            }
            lock.lock();
        }
        if (pid_ > 0) {
            ended_by_us_ = true;
            kill(pid_, SIGTERM);
            ending_ = "it did not end within " + std::to_string(grace_ms) +
                      " ms after its input ended and was stopped with SIGTERM";
            auto term_deadline = Clock::now() + std::chrono::milliseconds(std::clamp<int64_t>(grace_ms, 50, 1000));
            while (pid_ > 0 && Clock::now() < term_deadline) {
                reap_locked(false);
                if (pid_ > 0) usleep(5000);
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                ending_ = "it did not end within " + std::to_string(grace_ms) +
                          " ms after its input ended, nor on SIGTERM, and was killed with SIGKILL";
                reap_locked(true);
            }
        }
    }
    // Whatever the command started ends with it; then its output is complete.
    if (group_ > 0) {
        if (printer_command_end_group(group_, std::clamp<int64_t>(grace_ms, 50, 1000)) && ending_.empty())
            ending_ = "what it started was still running at the end and was killed with SIGKILL";
        group_ = -1;
    }
    if (output_) output_->stop();
    if (unread_watch >= 0) {
        int unread = 0;
        if (ioctl(unread_watch, FIONREAD, &unread) == 0 && unread > 0) {
            lost_ += uint64_t(unread);
            if (fault_.empty()) fault_ = "the command did not read all its input";
        }
        close(unread_watch);
    }
    lock.unlock();
    report();
    output_.reset();
    for (int* fd : {&pidfd_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void PrinterLink::report() {
    std::string parts;
    auto add = [&](const std::string& part) {
        if (part.empty()) return;
        parts += parts.empty() ? part : "; " + part;
    };
    add(fault_);
    if (lost_ > 0) add(std::to_string(lost_) + (lost_ == 1 ? " byte" : " bytes") + " taken for printing did not arrive");
    if (refused_ > 0)
        add(std::to_string(refused_) + (refused_ == 1 ? " byte" : " bytes") + " sent to the printer were not taken" +
            (refused_off_ ? " (no reader: the printer was off)" : ""));
    add(ending_);
    if (!parts.empty() && exit_status_ >= 0 && exit_text(exit_status_) != fault_) add(exit_text(exit_status_));
    std::string output = output_ ? output_->text() : "";
    // The command's own bytes reach a terminal as text only.
    if (fd_is_terminal(2)) output = inert_text(output);

    if (parts.empty() && output.empty()) return;
    std::string port = "LPT" + std::to_string(port_ + 1);
    std::string text = "quorvex: " + name() + ": " + (parts.empty() ? "the command wrote:" : parts) + "\n";
    if (!output.empty()) {
        if (!parts.empty()) text += "quorvex: " + port + ": the command wrote:\n";
        size_t start = 0;
        while (start <= output.size()) {
            size_t nl = output.find('\n', start);
            if (nl == output.npos) nl = output.size();
            text += "  | " + output.substr(start, nl - start) + "\n";
            start = nl + 1;
        }
    }
    write_all(2, text);
}

std::string PrinterLink::name() const {
    return "LPT" + std::to_string(port_ + 1) + " (" +
           (setting_.kind == PrinterSetting::Kind::file ? "file:" : "command:") + setting_.target + ")";
}
