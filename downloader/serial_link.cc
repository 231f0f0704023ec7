#include "downloader/serial_link.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kld58 {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A write that the driver has not taken and sent within this time (per byte
// plus a constant) means the line is stuck, for example by flow control.
constexpr milliseconds kWriteTimePerByte{10};
constexpr milliseconds kWriteTimeConstant{500};

struct Command {
  enum class Kind { Arm, Start, Cancel, Quit };
  Kind kind = Kind::Quit;
  SerialPort port;  // Arm: the worker takes the open port over
  DownloadFiles files;
  int adapter_index = 0;
  int baud_rate = 0;
};

Command MakeCommand(Command::Kind kind) {
  Command command;
  command.kind = kind;
  return command;
}

void Signal(int event_fd) {
  const std::uint64_t one = 1;
  // A full counter still wakes the reader, so a failed write loses nothing.
  [[maybe_unused]] ssize_t ignored = ::write(event_fd, &one, sizeof one);
}

bool Consume(int event_fd) {
  std::uint64_t count = 0;
  return ::read(event_fd, &count, sizeof count) == sizeof count && count > 0;
}

}  // namespace

class SerialLink::Worker {
 public:
  explicit Worker(LinkObserver& observer) : observer_(observer) {}

  ~Worker() {
    if (thread_.joinable()) {
      Post(Command{});
      thread_.join();
    }
    for (int fd : {command_fd_, abort_fd_})
      if (fd >= 0) ::close(fd);
  }

  bool Start(std::string* caption, std::string* message) {
    command_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    abort_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (command_fd_ < 0 || abort_fd_ < 0) {
      *caption = "Event create Error";
      *message = "Error creating event";
      return false;
    }
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      *caption = "Thread create Error";
      *message = "Error creating thread";
      return false;
    }
    return true;
  }

  bool finished() const { return finished_; }

  void Post(Command command) {
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(std::move(command));
    }
    Signal(command_fd_);
  }

  void RequestAbort() { Signal(abort_fd_); }

  std::atomic<bool> active{false};
  std::atomic<std::uint64_t> sent{0};
  std::atomic<std::uint64_t> received{0};

 private:
  void Run();
  void HandleCommands();
  void HandlePort(short revents);
  void CheckWrite();
  void RunActions(Actions actions);
  void ContinueActions();
  void Execute(const Action& action);
  void StartWrite(const std::vector<std::uint8_t>& bytes);
  void WriteMore();
  void LinkFailed(const std::string& why);
  void EndLink();
  void CloseLine();
  int PollTimeoutTarget(Clock::time_point now, timespec* timeout) const;

  LinkObserver& observer_;
  int command_fd_ = -1;
  int abort_fd_ = -1;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  std::mutex mutex_;
  std::deque<Command> commands_;
  bool quit_ = false;

  // Everything below belongs to the worker thread.
  DownloadProtocol protocol_;
  SerialPort port_;
  bool port_usable_ = false;
  bool starting_ = false;  // the next Send is the synchronisation byte
  int baud_rate_ = 9600;
  std::deque<Action> queue_;
  std::optional<Clock::time_point> pause_until_;
  std::vector<std::uint8_t> out_;
  std::size_t out_sent_ = 0;
  bool write_pending_ = false;
  Clock::time_point write_deadline_;
  std::optional<Clock::time_point> drain_check_;
  int reload_seconds_ = kArmedCountdown;
  std::optional<Clock::time_point> countdown_end_;
  std::string line_error_;  // why the line failed, for the status report
};

void SerialLink::Worker::Run() {
  // The pacing pauses are 2 ms and the drain checks a fraction of that; the
  // default 50 us of timer slack per wait would add up over a download.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  while (!quit_) {
    pollfd fds[3] = {{command_fd_, POLLIN, 0}, {abort_fd_, POLLIN, 0}, {-1, 0, 0}};
    // During a pause nothing but an abort may cut in, so the steps keep their
    // order; otherwise the port is watched whenever a download is armed.
    if (port_usable_ && !pause_until_) {
      fds[2].fd = port_.fd();
      fds[2].events = POLLIN;
      if (write_pending_ && out_sent_ < out_.size()) fds[2].events |= POLLOUT;
    }
    timespec timeout{};
    const int timed = PollTimeoutTarget(Clock::now(), &timeout);
    const int ready = ::ppoll(fds, 3, timed ? &timeout : nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      std::printf("Wait error (%d)\n", errno);
      std::fflush(stdout);
      if (active) {
        EndLink();
        observer_.OnStatus(StatusSerialError, "wait failed");
      }
      break;
    }
    if (fds[0].revents & POLLIN) {
      Consume(command_fd_);
      HandleCommands();
      if (quit_) break;
    }
    if ((fds[1].revents & POLLIN) && Consume(abort_fd_) && active) {
      if (protocol_.state() == ProtocolState::Idle) {
        // Armed but not started yet: nothing is on the line, so end here.
        EndLink();
        observer_.OnStatus(StatusAborted, {});
      } else {
        queue_.clear();
        pause_until_.reset();
        RunActions(protocol_.OnAbort());
      }
    }
    const auto now = Clock::now();
    if (pause_until_) {
      if (now < *pause_until_) continue;
      pause_until_.reset();
      ContinueActions();
      continue;
    }
    if (fds[2].fd >= 0 && fds[2].revents) HandlePort(fds[2].revents);
    CheckWrite();
    if (countdown_end_ && Clock::now() >= *countdown_end_ && !pause_until_) {
      countdown_end_.reset();  // stays off until the next progress
      RunActions(protocol_.OnCountdownExpired());
    }
  }
  if (port_.is_open()) EndLink();
  finished_ = true;
}

int SerialLink::Worker::PollTimeoutTarget(Clock::time_point now, timespec* timeout) const {
  std::optional<Clock::time_point> next;
  auto consider = [&next](std::optional<Clock::time_point> at) {
    if (at && (!next || *at < *next)) next = at;
  };
  if (pause_until_) {
    consider(pause_until_);
  } else {
    consider(countdown_end_);
    consider(drain_check_);
    if (write_pending_) consider(write_deadline_);
  }
  if (!next) return 0;
  const auto left = std::max(Clock::duration::zero(), *next - now);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  timeout->tv_sec = static_cast<time_t>(ns / 1000000000);
  timeout->tv_nsec = static_cast<long>(ns % 1000000000);
  return 1;
}

void SerialLink::Worker::HandleCommands() {
  std::deque<Command> commands;
  {
    std::lock_guard lock(mutex_);
    commands.swap(commands_);
  }
  for (Command& command : commands) {
    switch (command.kind) {
      case Command::Kind::Quit:
        quit_ = true;
        return;
      case Command::Kind::Arm: {
        CloseLine();  // whatever an earlier download left; `active` stays set
        port_ = std::move(command.port);
        port_usable_ = port_.is_open();
        line_error_.clear();
        baud_rate_ = command.baud_rate > 0 ? command.baud_rate : 9600;
        RunActions(protocol_.Arm(std::move(command.files), command.adapter_index));
        break;
      }
      case Command::Kind::Start:
        if (!port_.is_open()) break;
        starting_ = true;
        RunActions(protocol_.StartSync());
        starting_ = false;
        break;
      case Command::Kind::Cancel:
        EndLink();
        break;
    }
  }
}

void SerialLink::Worker::HandlePort(short revents) {
  if (revents & POLLIN) {
    std::uint8_t buffer[256];
    const long got = port_.ReadSome(buffer, sizeof buffer);
    if (got < 0) {
      LinkFailed(std::string("read failed: ") + std::strerror(errno));
      return;
    }
    if (got > 0) {
      received += static_cast<std::uint64_t>(got);
      observer_.OnWire(false, buffer, static_cast<std::size_t>(got));
      RunActions(protocol_.OnBytesReceived(buffer, static_cast<std::size_t>(got)));
      return;  // a hang-up behind the data shows again on the next wait
    }
  }
  if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
    LinkFailed("line hung up");
    return;
  }
  if (revents & POLLOUT) WriteMore();
}

void SerialLink::Worker::CheckWrite() {
  if (!write_pending_) return;
  const auto now = Clock::now();
  if (out_sent_ == out_.size() && (!drain_check_ || now >= *drain_check_)) {
    // Taken by the driver; done once the driver's queue has gone out too,
    // which takes about ten bit times per byte still queued.
    const int queued = port_.PendingOutput();
    if (queued > 0 && now < write_deadline_) {
      drain_check_ = now + microseconds(std::max(50LL, queued * 10'000'000LL / baud_rate_));
      return;
    }
    if (queued == 0) {
      write_pending_ = false;
      drain_check_.reset();
      RunActions(protocol_.OnWriteCompleted());
      return;
    }
  }
  if (write_pending_ && now >= write_deadline_) LinkFailed("write timed out");
}

void SerialLink::Worker::RunActions(Actions actions) {
  for (Action& action : actions) queue_.push_back(std::move(action));
  ContinueActions();
}

void SerialLink::Worker::ContinueActions() {
  while (!queue_.empty() && !pause_until_) {
    const Action action = std::move(queue_.front());
    queue_.pop_front();
    Execute(action);
  }
}

void SerialLink::Worker::Execute(const Action& action) {
  switch (action.kind) {
    case Action::Kind::Send:
      StartWrite(action.bytes);
      break;
    case Action::Kind::RequestReply:
    case Action::Kind::CancelReply:
      // The port is read whenever bytes come; the protocol keeps them and
      // decides which one answers what.
      break;
    case Action::Kind::Purge:
      port_.PurgeInput();
      break;
    case Action::Kind::SetReload:
      reload_seconds_ = action.value;
      countdown_end_ = Clock::now() + seconds(action.value);
      break;
    case Action::Kind::RestartCountdown:
      countdown_end_ = Clock::now() + seconds(reload_seconds_);
      break;
    case Action::Kind::Wait:
      pause_until_ = Clock::now() + milliseconds(action.value);
      break;
    case Action::Kind::Report:
      switch (action.report) {
        case ReportKind::Status: {
          std::string detail;
          if (action.value == StatusSerialError)
            detail = line_error_;
          else if (EndsDownload(action.value))
            detail = protocol_.file_error();
          if (EndsDownload(action.value)) EndLink();
          observer_.OnStatus(action.value, detail);
          break;
        }
        case ReportKind::Progress:
          observer_.OnProgress(action.value);
          break;
        case ReportKind::FirmwareBytes:
          observer_.OnFirmwareBytes(action.value);
          break;
      }
      break;
  }
}

void SerialLink::Worker::StartWrite(const std::vector<std::uint8_t>& bytes) {
  if (write_pending_) {
    // One write at a time: a second one joins the first.
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    write_deadline_ += kWriteTimePerByte * static_cast<int>(bytes.size());
    return;
  }
  out_ = bytes;
  out_sent_ = 0;
  write_pending_ = true;
  drain_check_.reset();
  write_deadline_ =
      Clock::now() + kWriteTimeConstant + kWriteTimePerByte * static_cast<int>(bytes.size());
  WriteMore();
}

void SerialLink::Worker::WriteMore() {
  int error = EIO;
  long written = -1;
  if (port_usable_) {
    written = port_.WriteSome(out_.data() + out_sent_, out_.size() - out_sent_);
    error = errno;
  }
  if (written < 0) {
    const bool was_starting = starting_;
    starting_ = false;
    queue_.clear();
    if (was_starting) observer_.OnStartRefused(error);
    LinkFailed(std::string("write failed: ") + std::strerror(error));
    return;
  }
  if (written > 0) {
    observer_.OnWire(true, out_.data() + out_sent_, static_cast<std::size_t>(written));
    sent += static_cast<std::uint64_t>(written);
    out_sent_ += static_cast<std::size_t>(written);
  }
  if (starting_) {
    starting_ = false;
    observer_.OnStarted();
  }
  // Completion is taken up by the wait loop rather than from here, so that a
  // run of one-byte writes does not nest one step inside the other.
  if (out_sent_ == out_.size()) drain_check_ = Clock::now();
}

void SerialLink::Worker::LinkFailed(const std::string& why) {
  // The line is gone or refused a write: stop watching it, so a hang-up does
  // not wake the worker over and over, and let the protocol report it.
  port_usable_ = false;
  write_pending_ = false;
  drain_check_.reset();
  queue_.clear();
  pause_until_.reset();
  line_error_ = why;
  RunActions(protocol_.OnLinkError());
}

void SerialLink::Worker::EndLink() {
  CloseLine();
  active = false;
}

void SerialLink::Worker::CloseLine() {
  port_.Close();
  port_usable_ = false;
  queue_.clear();
  pause_until_.reset();
  out_.clear();
  out_sent_ = 0;
  write_pending_ = false;
  drain_check_.reset();
  countdown_end_.reset();
}

SerialLink::SerialLink(LinkObserver& observer) : observer_(observer) {}

SerialLink::~SerialLink() = default;

bool SerialLink::StartWorker(std::string* caption, std::string* message) {
  if (worker_ && !worker_->finished()) return true;
  worker_.reset();  // a worker that ended on a failed wait is replaced
  auto worker = std::make_unique<Worker>(observer_);
  if (!worker->Start(caption, message)) return false;
  worker_ = std::move(worker);
  return true;
}

void SerialLink::Arm(SerialPort&& port, DownloadFiles files, int adapter_index, int baud_rate) {
  if (!worker_) return;
  worker_->active = true;
  Command command;
  command.kind = Command::Kind::Arm;
  command.files = std::move(files);
  command.adapter_index = adapter_index;
  command.baud_rate = baud_rate;
  command.port = std::move(port);
  worker_->Post(std::move(command));
}

void SerialLink::Start() {
  if (worker_) worker_->Post(MakeCommand(Command::Kind::Start));
}

void SerialLink::Cancel() {
  if (worker_) worker_->Post(MakeCommand(Command::Kind::Cancel));
}

void SerialLink::RequestAbort() {
  if (worker_) worker_->RequestAbort();
}

bool SerialLink::active() const { return worker_ && worker_->active; }

WireCounters SerialLink::counters() const {
  if (!worker_) return {};
  return {worker_->sent, worker_->received};
}

}  // namespace kld58
