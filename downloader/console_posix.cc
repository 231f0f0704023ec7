/*
 * Gives standard input and Ctrl-C as descriptors an event loop can wait on, using signalfd for the
 * latter.
 */
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "downloader/console.h"

namespace kld58 {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

NativeHandle StandardInputHandle() { return STDIN_FILENO; }

int ReadStandardInputChar(char* c) {
  const ssize_t got = ::read(STDIN_FILENO, c, 1);
  return got < 0 ? -1 : static_cast<int>(got);
}

InterruptEvent::~InterruptEvent() {
  if (handle_ >= 0) ::close(handle_);
}

bool InterruptEvent::Open() {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  // signalfd needs the signal blocked, or its default action would still end the program. Threads
  // started later inherit this mask.
  pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
  handle_ = ::signalfd(-1, &interrupt, SFD_CLOEXEC);
  return handle_ >= 0;
}

void InterruptEvent::Consume() {
  signalfd_siginfo info;
  // Reading removes the pending signal, so the handle stops being readable.
  [[maybe_unused]] ssize_t ignored = ::read(handle_, &info, sizeof info);
}

}  // namespace kld58
