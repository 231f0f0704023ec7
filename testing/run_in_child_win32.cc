#include <windows.h>

#include <cstdlib>

#include "testing/run_in_child.h"

namespace testkit {

// A part of a test runs in a child made by fork, which Windows lacks (a new
// process starts from main), and Windows has neither "nobody" nor file size
// limits. The tests that need this skip on Windows (RunInChildUnavailable);
// one that still calls it fails with why.
std::string RunInChild(const ChildLimits&, const std::function<std::string()>&) {
  return "child failed: " + RunInChildUnavailable();
}

void KillThisProcess() {
  TerminateProcess(GetCurrentProcess(), 9);
  std::abort();  // TerminateProcess of the own process does not return
}

std::string RunInChildUnavailable() {
  return "running a part of a test in a child needs fork, which Windows lacks";
}

}  // namespace testkit
