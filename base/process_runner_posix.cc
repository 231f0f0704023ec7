// The process runner on POSIX: posix_spawn, pipes read and written by one
// I/O thread (so a child filling one pipe while we write to another cannot
// deadlock), and a process group per child so that ending it ends its
// children too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/process_runner.h"
#include "base/process_state.h"

extern char** environ;

namespace base {

namespace {

using Clock = std::chrono::steady_clock;

// Resetting to -1 makes a second close do nothing, and -1 is also how RunIo recognises a stream
// that is absent or finished.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Inherited entries named in `changes` are dropped first and the ones with a value appended
// afterwards, so an overridden variable appears once and a nullopt one not at all.
std::vector<std::string> ChildEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    if (changes.count(text.substr(0, text.find('='))) == 0) env.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// The pointers refer into `texts`, which must stay alive and unchanged while they are used. The
// final null ends the list, as posix_spawn requires for arguments and environment.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Both ends close on exec: the child gets only the copies on 0, 1 and 2.
bool MakePipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC) == 0; }

}  // namespace

// The output's lock guards the descriptors and the input queue too.
struct Process::State : ProcessState {
  using ProcessState::ProcessState;

  pid_t pid = -1;

  // Owned by the I/O thread once it runs.
  int in = -1, out_fd = -1, err_fd = -1;
  // A pipe to ourselves: a byte written to it ends a poll that would otherwise not notice new
  // input or a stop request.
  int wake[2] = {-1, -1};
  std::thread io;

  std::string pending_input;
  bool close_input = false;
  bool stop = false;
  std::optional<ProcessResult> result;  // once reaped

  // The result may be ignored: the write end does not block, and if the pipe is full, the bytes
  // already in it will wake the poll.
  void Wake() {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wake[1], &byte, 1);
  }

  // A negative pid addresses the whole process group. Once `result` is set the child has been
  // reaped and the system may reuse its pid, so nothing is sent any more.
  void SendSignal(int number, bool whole_group) {
    if (pid <= 0 || result) return;
    ::kill(whole_group && own_group ? -pid : pid, number);
  }

  void RunIo();
  bool WriteSome();
  void ReadSome(int& fd, OutputStream stream);
  void StopIo();
};

// Each round builds the poll set under the lock, waits without it, and serves the descriptors that
// are ready. The loop ends on `stop` or when all three child streams are closed; then waiters are
// told that the output has ended.
void Process::State::RunIo() {
  // A child that stops reading must give us EPIPE, not kill the test or the
  // program with SIGPIPE; the signal stays blocked in this thread only.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (;;) {
    pollfd fds[4];
    int count = 0;
    {
      std::lock_guard lock(output.mutex());
      // The input is closed only after the queue has drained, so the child reads all queued text
      // before it sees end of input.
      if (in >= 0 && pending_input.empty() && close_input) CloseFd(in);
      if (stop || (out_fd < 0 && err_fd < 0 && in < 0)) break;
      fds[count++] = {wake[0], POLLIN, 0};
      // Polled only while text is queued: an idle pipe with room is always writable and would keep
      // the loop spinning.
      if (in >= 0 && !pending_input.empty()) fds[count++] = {in, POLLOUT, 0};
      if (out_fd >= 0) fds[count++] = {out_fd, POLLIN, 0};
      if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
    }
    if (::poll(fds, count, -1) < 0) continue;
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == wake[0]) {
        char drain[64];
        // Reads until the pipe is empty, which relies on the read end being non-blocking;
        // otherwise the last read would hang this thread.
        while (::read(wake[0], drain, sizeof drain) > 0) {
        }
      } else if (fds[i].fd == in) {
        if (!WriteSome()) {
          std::lock_guard lock(output.mutex());
          pending_input.clear();
          CloseFd(in);
        }
      } else if (fds[i].fd == out_fd) {
        ReadSome(out_fd, OutputStream::kOut);
      } else if (fds[i].fd == err_fd) {
        ReadSome(err_fd, OutputStream::kErr);
      }
    }
  }
  {
    std::lock_guard lock(output.mutex());
    CloseFd(in);
    CloseFd(out_fd);
    CloseFd(err_fd);
  }
  output.End();
}

// False once the child no longer reads.
bool Process::State::WriteSome() {
  // The chunk is copied under the lock but written without it, so SendInput can append meanwhile.
  // Only the bytes the pipe took are erased: of 100,000 queued, a write of 4,096 leaves 95,904 for
  // later rounds.
  std::string chunk;
  {
    std::lock_guard lock(output.mutex());
    chunk = pending_input.substr(0, 65536);
  }
  const ssize_t written = ::write(in, chunk.data(), chunk.size());
  if (written < 0) return errno == EAGAIN || errno == EINTR;
  std::lock_guard lock(output.mutex());
  pending_input.erase(0, static_cast<std::size_t>(written));
  return true;
}

void Process::State::ReadSome(int& fd, OutputStream stream) {
  char buffer[65536];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got > 0) {
    output.Append(stream, std::string_view(buffer, static_cast<std::size_t>(got)));
    return;
  }
  // End of file or a real error: closing sets the caller's descriptor to -1, which takes it out of
  // the next poll set.
  std::lock_guard lock(output.mutex());
  CloseFd(fd);
}

// Does nothing without a running thread, so the destructor may call it after Wait already has.
void Process::State::StopIo() {
  if (!io.joinable()) return;
  {
    std::lock_guard lock(output.mutex());
    stop = true;
  }
  Wake();
  io.join();
}

Process::Process(const std::vector<std::string>& argv, const ProcessOptions& options,
                 bool open_input)
    : state_(std::make_unique<State>(argv, options)) {
  State& s = *state_;
  if (argv.empty()) return;
  if (!options.working_folder.empty() && ::access(options.working_folder.c_str(), X_OK) != 0) {
    // Checked up front so that the message can name the folder; posix_spawn would report only an
    // error number.
    s.start_error =
        s.program + ": cannot start in " + options.working_folder + ": " + std::strerror(errno);
    return;
  }

  // Our ends of the pipes first, the child's second.
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
  const InputMode input_mode = open_input ? InputMode::kText : options.input_mode;
  const bool feed = input_mode == InputMode::kText;
  const bool capture = options.output_mode != OutputMode::kInherit;
  const bool separate = options.output_mode == OutputMode::kSeparate;
  auto close_all = [&] {
    for (int* ends : {in_pipe, out_pipe, err_pipe}) {
      CloseFd(ends[0]);
      CloseFd(ends[1]);
    }
  };
  if ((feed && !MakePipe(in_pipe)) || (capture && !MakePipe(out_pipe)) ||
      (separate && !MakePipe(err_pipe)) || !MakePipe(s.wake)) {
    // The message is built before the closes, which could change errno.
    s.start_error = s.program + ": cannot start: " + std::strerror(errno);
    close_all();
    CloseFd(s.wake[0]);
    CloseFd(s.wake[1]);
    return;
  }
  ::fcntl(s.wake[0], F_SETFL, O_NONBLOCK);
  ::fcntl(s.wake[1], F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input_mode == InputMode::kNone) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  } else if (feed) {
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
  }
  if (capture) {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    // Merged output sends both streams into one pipe, which keeps them in the order written.
    posix_spawn_file_actions_adddup2(&actions, separate ? err_pipe[1] : out_pipe[1], STDERR_FILENO);
  }
  if (!options.working_folder.empty()) {
    // The child changes folder before it executes the program, so a relative program path is
    // resolved from the new folder.
    posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
  }
  // The child starts with default signal handling and nothing blocked,
  // whatever the parent (a test runner, a GUI) set up for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (s.own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 means a new group whose id is the child's own pid; SendSignal relies on this when it
    // negates the pid.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> args = argv;
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(environment);
  // posix_spawn returns its error number instead of setting errno.
  const int failed = ::posix_spawn(&s.pid, s.program.c_str(), &actions, &attributes,
                                   arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent must drop the child's ends: while it held a write end itself, reading the output
  // would never reach end of file.
  CloseFd(in_pipe[0]);
  CloseFd(out_pipe[1]);
  CloseFd(err_pipe[1]);
  if (failed != 0) {
    s.pid = -1;
    s.start_error = s.program + ": cannot start: " + std::strerror(failed);
    close_all();
    CloseFd(s.wake[0]);
    CloseFd(s.wake[1]);
    return;
  }

  s.in = in_pipe[1];
  // A blocking write could stall the I/O thread while the child waits for its output to be read.
  if (s.in >= 0) ::fcntl(s.in, F_SETFL, O_NONBLOCK);
  s.out_fd = out_pipe[0];
  s.err_fd = err_pipe[0];
  if (!open_input && input_mode == InputMode::kText) {
    // No lock is needed here because the I/O thread does not run yet.
    s.pending_input = options.input;
    s.close_input = true;
  }
  if (s.in >= 0 || s.out_fd >= 0 || s.err_fd >= 0) {
    s.output.Begin(s.out_fd >= 0 || s.err_fd >= 0);
    s.io = std::thread([&s] { s.RunIo(); });
  }
}

Process::~Process() {
  State& s = *state_;
  if (s.pid > 0 && !s.result) {
    // The order matters: the group is killed and the child reaped, then the I/O thread is joined,
    // and only then is the wake pipe it polls closed.
    s.SendSignal(SIGKILL, true);
    int status = 0;
    while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  s.StopIo();
  CloseFd(s.wake[0]);
  CloseFd(s.wake[1]);
}

bool Process::started() const { return state_->pid > 0; }

ProcessState& Process::shared() const { return *state_; }

void Process::SendInput(const std::string& text) {
  {
    std::lock_guard lock(state_->output.mutex());
    // The descriptor is -1 when the input was never a pipe or the child stopped reading.
    if (state_->in < 0 || state_->close_input) return;
    state_->pending_input += text;
  }
  state_->Wake();
}

void Process::EndInput() {
  if (!state_->io.joinable()) return;
  {
    std::lock_guard lock(state_->output.mutex());
    state_->close_input = true;
  }
  state_->Wake();
}

void Process::Interrupt() { state_->SendSignal(SIGINT, true); }

void Process::Terminate() { state_->SendSignal(SIGTERM, true); }

void Process::Kill() { state_->SendSignal(SIGKILL, true); }

ProcessResult Process::Wait(std::chrono::milliseconds limit) {
  State& s = *state_;
  if (s.result) return *s.result;
  ProcessResult result;
  if (s.pid <= 0) {
    result.error = s.start_error;
    return result;
  }
  result.started = true;
  const bool limited = limit.count() > 0;
  // With a zero limit this is already past, so it is used only when `limited` holds.
  const Clock::time_point deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(s.pid, &status, WNOHANG);
    if (done == s.pid) break;
    if (done < 0 && errno != EINTR) break;
    if (limited && Clock::now() >= deadline) {
      result.timed_out = true;
      // SIGKILL cannot be caught, so the wait below needs no limit. It reaps the child, but the
      // status goes unused and exit_code stays -1.
      s.SendSignal(SIGKILL, true);
      while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    // No way to wait for a child with a time limit in POSIX; look often.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (result.timed_out) {
    result.error = s.program + ": still running after " + std::to_string(limit.count()) + " ms";
  } else if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    // A child ended by SIGKILL, signal 9, gets exit code 137.
    result.exit_code = 128 + result.signal;
    result.error = s.program + ": ended by signal " + std::to_string(result.signal);
  }

  // A child it left behind may still hold the output open: its group is
  // ended at the deadline too.
  EndInput();
  s.output.WaitForEnd(limited ? std::optional(deadline) : std::nullopt, [&s] {
    if (s.own_group) ::kill(-s.pid, SIGKILL);
  });
  // Joining the thread before copying means nothing is appended to the output any more.
  s.StopIo();
  s.output.CopyTo(result);
  // From here on signals are no longer sent, later waits return this copy, and the destructor
  // skips killing and reaping.
  s.result = result;
  return result;
}

}  // namespace base
