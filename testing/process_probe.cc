// A small program the process runner's tests start, to see from the inside
// what a child gets and that ending it ends what it started:
//   process_probe args ARG...       prints each argument as "[ARG]", one a line
//   process_probe pid               prints its own process id and ends
//   process_probe tick FILE         appends a byte to FILE every 20 ms, a minute long
//   process_probe spawn-tick FILE   starts "process_probe tick FILE" and waits for it
//   process_probe store FILE        creates FILE, guards it with RemoveOnInterrupt as a
//                                   store guards its temporary file, prints "ready"
//                                   and waits a minute
//   process_probe atomic-store FILE begins an atomic store of FILE, prints "ready" with
//                                   part of the content written and waits a minute
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/process_id.h"
#include "base/process_runner.h"
#include "base/remove_on_interrupt.h"

namespace {

using namespace std::chrono_literals;

int Tick(const std::string& file) {
  for (auto waited = 0ms; waited < 60s; waited += 20ms) {
    std::ofstream(file, std::ios::app) << 'x';
    std::this_thread::sleep_for(20ms);
  }
  return 0;
}

int Store(const std::string& file) {
  std::ofstream(file) << "partial";
  const base::RemoveOnInterrupt cleanup(file);
  std::printf("ready\n");
  std::fflush(stdout);
  std::this_thread::sleep_for(60s);
  return 0;
}

int AtomicStore(const std::string& file) {
  base::WriteFileAtomically(file, [](const base::FilePieceSink& sink) {
    sink("partial");
    std::printf("ready\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(60s);
    return false;
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return 2;
  const std::string& mode = args[0];
  if (mode == "args") {
    for (std::size_t i = 1; i < args.size(); ++i) std::printf("[%s]\n", args[i].c_str());
    return 0;
  }
  if (mode == "pid") {
    std::printf("%d\n", base::CurrentProcessId());
    return 0;
  }
  if (args.size() != 2) return 2;
  if (mode == "tick") return Tick(args[1]);
  if (mode == "store") return Store(args[1]);
  if (mode == "atomic-store") return AtomicStore(args[1]);
  if (mode == "spawn-tick") {
    // In our process group, as a program's helpers usually are: ending our
    // group (POSIX) or our job (Windows) must end it too.
    base::ProcessOptions options;
    options.own_process_group = false;
    base::Process child({argv[0], "tick", args[1]}, options);
    return child.Wait().exit_code;
  }
  return 2;
}
