// Running a piece of a test in a child process as an unprivileged user or
// with a file size limit, so that "not writable" and "a write fails half-way"
// can be shown even when the tests run as root.
#pragma once

#include <functional>
#include <string>

namespace testkit {

struct ChildLimits {
  bool unprivileged = false;  // run as "nobody" when we are root
  long max_file_size = -1;    // the largest file the child may write, -1 for any
};

// Runs `body` in a child process under `limits` and returns the text it
// returned, or "child failed: ..." when the child could not run it
// ("child failed: killed by signal 15" when a signal ended it).
std::string RunInChild(const ChildLimits& limits, const std::function<std::string()>& body);

// Ends this process at once, as kill -9 does: a child that dies in the
// middle of its work.
[[noreturn]] void KillThisProcess();

// "" where RunInChild works, otherwise why not (Windows has no fork): the
// test that needs it skips with that reason.
std::string RunInChildUnavailable();

}  // namespace testkit
