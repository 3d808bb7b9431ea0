// Runs a demo program as a child process on the headless host: a script of
// input, screen dumps at its `dump` steps and at the end, and the exit code.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace demo_process {

struct Result {
    int exit_code = -1;     // the child's exit status; -1 when it did not end by itself
    std::string output;     // what it wrote to standard output and standard error
    std::string folder;     // where the script and the dumps lie; removed with the last copy
    std::shared_ptr<void> folder_keeper;
    // The screen text of a dump file in `folder` (the final screen is "final").
    std::string dump(const std::string& name) const;
};

// Writes `script` into a fresh folder, runs `program` there with
// QUORVEX_HOST=headless, QUORVEX_SCRIPT and QUORVEX_SCREEN_DUMP=<folder>/final
// and the extra settings in `environment` (which take the place of those
// three when they name them), with no arguments, and waits at
// most 30 seconds for it to end. A `dump NAME` step of the script writes
// <folder>/NAME when it is given as a bare name; `{dir}` in the script text is
// replaced by the folder. QUORVEX_* variables of the test's own environment
// are not passed on, nor those `environment` names.
Result run(const std::string& program, const std::string& script,
           const std::map<std::string, std::string>& environment = {});

// Row `row` (1-based) of a dumped screen text as code page 437 bytes, one
// per column, so that column c is at index c - 1; empty past the last row.
std::string row_of(const std::string& screen, int row);

}  // namespace demo_process
