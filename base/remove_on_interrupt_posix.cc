#include <signal.h>
#include <unistd.h>

#include <mutex>

#include "base/interrupt_registry.h"
#include "base/remove_on_interrupt.h"

namespace base {

namespace {

// The handler calls only async-signal-safe functions (unlink, sigaction,
// raise).
InterruptRegistry<char> g_files;

constexpr int kSignals[] = {SIGINT, SIGTERM};

extern "C" void RemoveFilesAndDie(int signal) {
  g_files.RemoveAll([](const char* path) { ::unlink(path); });
  // Die of the same signal, so that whoever waits for us sees how we ended.
  // The signal stays blocked until the handler returns and is then taken
  // with its default action.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

void InstallHandlers() {
  for (int signal : kSignals) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0) continue;
    // Ignored (nohup, a background job) or handled by the program: not ours.
    if ((previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveFilesAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const std::filesystem::path& file) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  // Absolute, as the current folder may change before a signal comes (the
  // catalog changes it while it preprocesses a template).
  std::error_code ec;
  const std::string path = std::filesystem::absolute(file, ec).string();
  if (!ec) slot_ = g_files.Claim(path);
}

RemoveOnInterrupt::~RemoveOnInterrupt() { g_files.Release(slot_); }

}  // namespace base
