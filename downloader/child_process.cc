/*
 * Spawns a program with its standard streams on pipes and keeps what belongs to it in State. A
 * reader thread appends both outputs to buffers under the mutex and signals the condition variable
 * on which WaitForLine and FirstLine sleep. Wait polls for the exit, then joins the reader, so the
 * buffers are complete when it returns an exit code. The mutex covers only the buffers and
 * output_ended; the reader leaves the other fields alone.
 */
#include "downloader/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

extern char** environ;

namespace kld58 {

struct ChildProcess::State {
  pid_t pid = -1;
  int input = -1;
  std::thread reader;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::string out, err;
  bool output_ended = false;
  bool reaped = false;
  int exit_code = -1;

  // Polls both pipes together, so the child cannot block on a full one while the other is being
  // read.
  void Read(int out_fd, int err_fd) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
      if (::poll(fds, 2, -1) < 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        // A hang-up wakes the poll too, but read still hands out what is left in the pipe before
        // it returns 0.
        if (got <= 0) {
          ::close(fds[i].fd);
          // poll skips negative descriptors, so the closed pipe drops out while the index still
          // tells out from err.
          fds[i].fd = -1;
          --open;
          continue;
        }
        std::lock_guard lock(mutex);
        (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(got));
        changed.notify_all();
      }
    }
    std::lock_guard lock(mutex);
    // Releases waiters whose line can no longer come.
    output_ended = true;
    changed.notify_all();
  }
};

ChildProcess::ChildProcess(const std::vector<std::string>& argv)
    : state_(std::make_unique<State>()) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the pipe ends themselves out of the child; the dup2 copies on 0, 1 and 2
  // lose the flag and stay open. A child holding the write end of its own input would never see
  // that input end.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 ||
      ::pipe2(err_pipe, O_CLOEXEC) != 0)
    return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  // The child starts with default signal handling and no blocked signals,
  // whatever the test runner set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // args[0] is taken as a path; PATH is not searched.
  const int failed =
      ::posix_spawn(&state_->pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (failed != 0) {
    state_->pid = -1;
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    return;
  }
  state_->input = in_pipe[1];
  // The thread works on the bare State pointer, so it must be joined before State is destroyed. It
  // also owns the two read ends and closes them.
  state_->reader = std::thread(
      [state = state_.get(), out = out_pipe[0], err = err_pipe[0]] { state->Read(out, err); });
}

ChildProcess::~ChildProcess() {
  if (state_->pid > 0 && !state_->reaped) {
    ::kill(state_->pid, SIGKILL);
    Wait(std::chrono::seconds(10));
  }
  CloseInput();
  if (state_->reader.joinable()) state_->reader.join();
}

bool ChildProcess::started() const { return state_->pid > 0; }

void ChildProcess::WriteInput(const std::string& text) {
  if (state_->input >= 0) [[maybe_unused]]
    ssize_t ignored = ::write(state_->input, text.data(), text.size());
}

void ChildProcess::CloseInput() {
  if (state_->input >= 0) ::close(state_->input);
  // Makes a second call do nothing, rather than close a descriptor that has since reused the
  // number.
  state_->input = -1;
}

void ChildProcess::Signal(int signal_number) {
  // Once reaped, the pid may belong to another process.
  if (state_->pid > 0 && !state_->reaped) ::kill(state_->pid, signal_number);
}

bool ChildProcess::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, limit, [&] {
    const std::string& out = state_->out;
    // The added newlines make only whole lines match, the first included: "ok" is found in "ok\n"
    // but not in "look\n" or an unfinished "ok".
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos || state_->output_ended;
  }) && ("\n" + state_->out).find("\n" + line + "\n") != std::string::npos;
}

std::string ChildProcess::FirstLine(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait_for(lock, limit, [&] {
    return state_->out.find('\n') != std::string::npos || state_->output_ended;
  });
  const std::size_t end = state_->out.find('\n');
  return end == std::string::npos ? std::string() : state_->out.substr(0, end);
}

int ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (state_->pid <= 0) return -1;
  if (!state_->reaped) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
      // WNOHANG returns at once while the child runs, which lets the loop keep to the limit.
      const pid_t done = ::waitpid(state_->pid, &status, WNOHANG);
      if (done == state_->pid) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(state_->pid, SIGKILL);
        ::waitpid(state_->pid, &status, 0);
        state_->reaped = true;
        if (state_->reader.joinable()) state_->reader.join();
        // exit_code is still -1 here, so later calls return -1 as well.
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state_->reaped = true;
    // A child killed by SIGKILL (9) gives 137.
    state_->exit_code = WIFEXITED(status) ? WEXITSTATUS(status)
                                          : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  CloseInput();
  if (state_->reader.joinable()) state_->reader.join();
  return state_->exit_code;
}

std::string ChildProcess::out() const {
  std::lock_guard lock(state_->mutex);
  return state_->out;
}

std::string ChildProcess::err() const {
  std::lock_guard lock(state_->mutex);
  return state_->err;
}

std::vector<std::string> ChildProcess::out_lines() const {
  std::vector<std::string> lines;
  std::istringstream stream(out());
  // Unlike WaitForLine, this also counts a last line without a newline.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace kld58
