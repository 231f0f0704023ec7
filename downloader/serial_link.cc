#include "downloader/serial_link.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "downloader/action_executor.h"
#include "downloader/event_loop.h"

namespace kld58 {

namespace {

struct Command {
  enum class Kind { kArm, kStart, kCancel, kQuit };
  Kind kind = Kind::kQuit;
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

}  // namespace

// The worker thread: its event loop and the queue of commands the other
// threads hand it.
class SerialLink::Worker {
 public:
  explicit Worker(LinkObserver& observer) : executor(observer) {}

  // A default Command is a Quit, so commands queued earlier still run before the loop ends.
  // Joining before the members are destroyed keeps the executor and the queue alive while the
  // thread uses them.
  ~Worker() {
    if (thread_.joinable()) {
      Post(Command{});
      thread_.join();
    }
  }

  WorkerResult Start() {
    WorkerResult result;
    const auto failed = [&result](const char* caption, const char* message) {
      result.caption = caption;
      result.Fail({}, message);
      return result;
    };
    if (!command_wake_.Open() || !abort_wake_.Open())
      return failed("Event create Error", "Error creating event");
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return failed("Thread create Error", "Error creating thread");
    }
    result.ok = true;
    return result;
  }

  bool finished() const { return finished_; }

  void Post(Command command) {
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(std::move(command));
    }
    command_wake_.Signal();
  }

  void RequestAbort() { abort_wake_.Signal(); }

  ActionExecutor executor;  // belongs to the worker thread but for active() and counters()

 private:
  void Run();
  void HandleCommands();

  WakeUp command_wake_;
  WakeUp abort_wake_;
  std::thread thread_;
  // Set last in Run, after Shutdown, so StartWorker replaces a worker only once its executor is
  // done.
  std::atomic<bool> finished_{false};
  std::mutex mutex_;
  std::deque<Command> commands_;
  bool quit_ = false;
};

void SerialLink::Worker::Run() {
  UseFineTimerSlack();
  while (!quit_) {
    Watch watches[3] = {
        {command_wake_.handle(), true}, {abort_wake_.handle(), true}, executor.PortWatch()};
    std::error_code failure;
    const WaitResult result = WaitForEvents(watches, executor.NextDeadline(), &failure);
    if (result == WaitResult::kInterrupted) continue;
    if (result == WaitResult::kFailed) {
      std::printf("Wait error (%d)\n", failure.value());
      std::fflush(stdout);
      executor.WaitFailed();
      break;
    }
    if (watches[0].readable) {
      command_wake_.Consume();
      HandleCommands();
      if (quit_) break;
    }
    if (watches[1].readable && abort_wake_.Consume()) executor.Abort();
    executor.OnWoken(watches[2]);
  }
  executor.Shutdown();
  finished_ = true;
}

void SerialLink::Worker::HandleCommands() {
  std::deque<Command> commands;
  {
    std::lock_guard lock(mutex_);
    commands.swap(commands_);
  }
  for (Command& command : commands) {
    switch (command.kind) {
      case Command::Kind::kQuit:
        quit_ = true;
        return;
      case Command::Kind::kArm:
        executor.Arm(std::move(command.port), std::move(command.files), command.adapter_index,
                     command.baud_rate);
        break;
      case Command::Kind::kStart:
        executor.Start();
        break;
      case Command::Kind::kCancel:
        executor.Cancel();
        break;
    }
  }
}

SerialLink::SerialLink(LinkObserver& observer) : observer_(observer) {}

SerialLink::~SerialLink() = default;

WorkerResult SerialLink::StartWorker() {
  if (worker_ && !worker_->finished()) {
    WorkerResult running;
    running.ok = true;
    return running;
  }
  worker_.reset();  // a worker that ended on a failed wait is replaced
  auto worker = std::make_unique<Worker>(observer_);
  WorkerResult started = worker->Start();
  if (started.ok) worker_ = std::move(worker);
  return started;
}

void SerialLink::Arm(SerialPort&& port, DownloadFiles files, int adapter_index, int baud_rate) {
  if (!worker_) return;
  worker_->executor.active = true;
  Command command;
  command.kind = Command::Kind::kArm;
  command.files = std::move(files);
  command.adapter_index = adapter_index;
  command.baud_rate = baud_rate;
  command.port = std::move(port);
  worker_->Post(std::move(command));
}

void SerialLink::Start() {
  if (worker_) worker_->Post(MakeCommand(Command::Kind::kStart));
}

void SerialLink::Cancel() {
  if (worker_) worker_->Post(MakeCommand(Command::Kind::kCancel));
}

void SerialLink::RequestAbort() {
  if (worker_) worker_->RequestAbort();
}

bool SerialLink::active() const { return worker_ && worker_->executor.active; }

WireCounters SerialLink::counters() const {
  if (!worker_) return {};
  return worker_->executor.counters();
}

}  // namespace kld58
