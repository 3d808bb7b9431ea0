// The end of a program starts no process that nothing needs: the relay that
// passes on what a child of the program writes after the end is forked only
// when such a child holds the console's output.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "demo_process.h"

namespace {

// The processes that ended as orphans of the program (this process is
// their subreaper) within `ms` milliseconds.
std::vector<pid_t> orphans_within(int ms) {
    std::vector<pid_t> found;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) found.push_back(pid);
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return found;
}

struct EndCase {
    const char* what;
    const char* program;
    std::map<std::string, std::string> environment;
    size_t orphans;  // the processes left to end after the program
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnd, LeavesOnlyTheProcessesItNeeds) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const EndCase& c = GetParam();
    demo_process::Result r = demo_process::run(c.program, "", c.environment);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(orphans_within(800).size(), c.orphans);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramEnd,
    ::testing::Values(
        // Its output is all on the screen: nothing to relay.
        EndCase{"lines", QUORVEX_CONSOLE_WRITER, {{"CONSOLE_WRITER_CASE", "scroll"}}, 0},
        // Its child writes after it has ended: the child and the relay.
        EndCase{"child", QUORVEX_BINARY_DIR "/tests/stdin_reader", {{"STDIN_READER_CASE", "fork"}}, 2}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

}  // namespace
