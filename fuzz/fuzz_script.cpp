// libFuzzer target for the headless script reader. Any text must load
// without a fault (a malformed line is refused with a message naming it) and
// run to its end on a freshly booted headless PC, with a small program that
// reads keys and follows the mouse until the script runs out.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <string_view>

#include "headless.h"
#include "pc.h"

namespace {

// Thrown by the stop handler: the run ends here instead of the process.
struct RunEnded {
    int status;
};

void call(int number, Regs& r) { pc_int86(number, &r, &r); }

// The program: with `poll` set it polls the key status (int 16h 01h) and the
// mouse, as a program idling in its main loop does; otherwise it waits for
// each key (int 16h 00h). Every key is echoed, so the screen changes too.
void run_program(bool poll) {
    Regs r{};
    r.x.ax = 0x0000;  // mouse reset, then show the pointer
    call(0x33, r);
    r = Regs{};
    r.x.ax = 0x0001;
    call(0x33, r);
    for (;;) {
        r = Regs{};
        r.h.ah = poll ? 0x01 : 0x00;
        call(0x16, r);
        if (poll) {
            // AX = 0 also for a key stored as 0000h: the buffer's head and
            // tail in the BIOS data area tell for sure.
            const bool waiting = r.x.ax != 0 || pc_peekw(0x40, 0x1A) != pc_peekw(0x40, 0x1C);
            if (waiting) {
                r = Regs{};
                call(0x16, r);
            } else {
                r = Regs{};
                r.x.ax = 0x0003;
                call(0x33, r);
                continue;
            }
        }
        const uint8_t ch = r.h.al;
        r = Regs{};
        r.h.ah = 0x0E;
        r.h.al = ch;
        call(0x10, r);
    }
}

char scratch[] = "/tmp/quorvex-fuzz-script-XXXXXX";

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void remove_scratch() { nftw(scratch, remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

// The working folder is the scratch folder while it lives; the fuzzer's
// own files (its corpus, its dictionary) stay where its command line put them.
class InScratch {
public:
    InScratch() : back_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (back_ < 0 || chdir(scratch) != 0) std::abort();
    }
    ~InScratch() {
        if (fchdir(back_) != 0) std::abort();
        close(back_);
    }
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

private:
    int back_;
};

}  // namespace

// The dump, png and tones steps write the files they name: each input runs
// in a scratch folder of the run's own, removed at its end, so that the
// names a fuzzed script gives land nowhere else.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(scratch)) std::abort();
    std::atexit(remove_scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const InScratch in_scratch;
    const bool poll = data[0] & 1;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A file step may name a folder or a path outside the scratch folder:
    // only plain names are taken.
    for (char c : text)
        if (c == '/') return 0;

    HeadlessHost& host = pc_boot_headless();
    host.set_stop_handler([](int status, const std::string&) { throw RunEnded{status}; });
    try {
        host.load_script(text, "fuzz");
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).substr(0, 5) != "fuzz:") std::abort();  // names its line
        if (!host.script_done()) std::abort();  // a refused script queues nothing
        return 0;
    }
    try {
        run_program(poll);
    } catch (const RunEnded& end) {
        // 2: a dump, png or tones step could not write the file it names (a
        // name of control bytes, say), which ends the run as it should.
        if (end.status == 2) return 0;
        if (end.status != 3) std::abort();
        if (!host.script_done()) std::abort();  // only a script that ran out ends the run
    }
    return 0;
}
