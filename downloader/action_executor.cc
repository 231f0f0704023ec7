#include "downloader/action_executor.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kld58 {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A write that the driver has not taken and sent within this time (per byte
// plus a constant) means the line is stuck, for example by flow control.
constexpr milliseconds kWriteTimePerByte{10};
constexpr milliseconds kWriteTimeConstant{500};

}  // namespace

void ActionExecutor::Arm(SerialPort&& port, DownloadFiles files, int adapter_index, int baud_rate) {
  CloseLine();  // whatever an earlier download left; `active` stays set
  port_ = std::move(port);
  port_usable_ = port_.is_open();
  line_error_.clear();
  baud_rate_ = baud_rate > 0 ? baud_rate : 9600;
  RunActions(protocol_.Arm(std::move(files), adapter_index));
}

void ActionExecutor::Start() {
  if (!port_.is_open()) return;
  starting_ = true;
  RunActions(protocol_.StartSync());
  starting_ = false;
}

void ActionExecutor::Cancel() { EndLink(); }

void ActionExecutor::Abort() {
  if (!active) return;
  if (protocol_.state() == ProtocolState::kIdle) {
    // Armed but not started yet: nothing is on the line, so end here.
    EndLink();
    observer_.OnStatus(kStatusAborted, {});
    return;
  }
  queue_.clear();
  pause_until_.reset();
  RunActions(protocol_.OnAbort());
}

void ActionExecutor::WaitFailed() {
  if (!active) return;
  EndLink();
  observer_.OnStatus(kStatusSerialError, "wait failed");
}

void ActionExecutor::Shutdown() {
  if (port_.is_open()) EndLink();
}

Watch ActionExecutor::PortWatch() const {
  Watch watch;
  if (port_usable_ && !pause_until_)
    watch = port_.WatchFor(write_pending_ && out_sent_ < out_.size());
  return watch;
}

std::optional<EventClock::time_point> ActionExecutor::NextDeadline() const {
  if (pause_until_) return pause_until_;
  std::optional<EventClock::time_point> next;
  auto consider = [&next](std::optional<EventClock::time_point> at) {
    if (at && (!next || *at < *next)) next = at;
  };
  consider(countdown_end_);
  consider(drain_check_);
  if (write_pending_) consider(write_deadline_);
  return next;
}

void ActionExecutor::OnWoken(const Watch& port) {
  if (pause_until_) {
    if (EventClock::now() < *pause_until_) return;
    pause_until_.reset();
    ContinueActions();
    return;
  }
  if (port.handle != kNoHandle && port.ready()) HandlePort(port);
  CheckWrite();
  if (countdown_end_ && EventClock::now() >= *countdown_end_ && !pause_until_) {
    countdown_end_.reset();  // stays off until the next progress
    RunActions(protocol_.OnCountdownExpired());
  }
}

void ActionExecutor::HandlePort(const Watch& port) {
  if (port.readable) {
    std::uint8_t buffer[256];
    const PortTransfer got = port_.ReadSome(buffer, sizeof buffer);
    if (got.error) {
      LinkFailed("read failed: " + got.error.message());
      return;
    }
    if (got.count > 0) {
      received_ += got.count;
      observer_.OnWire(false, buffer, got.count);
      RunActions(protocol_.OnBytesReceived(buffer, got.count));
      return;  // a hang-up behind the data shows again on the next wait
    }
  }
  if (port.hung_up) {
    LinkFailed("line hung up");
    return;
  }
  if (port.writable) WriteMore();
}

void ActionExecutor::CheckWrite() {
  if (!write_pending_) return;
  const auto now = EventClock::now();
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

void ActionExecutor::RunActions(Actions actions) {
  for (Action& action : actions) queue_.push_back(std::move(action));
  ContinueActions();
}

void ActionExecutor::ContinueActions() {
  while (!queue_.empty() && !pause_until_) {
    const Action action = std::move(queue_.front());
    queue_.pop_front();
    Execute(action);
  }
}

void ActionExecutor::Execute(const Action& action) {
  switch (action.kind) {
    case Action::Kind::kSend:
      StartWrite(action.bytes);
      break;
    case Action::Kind::kRequestReply:
    case Action::Kind::kCancelReply:
      // The port is read whenever bytes come; the protocol keeps them and
      // decides which one answers what.
      break;
    case Action::Kind::kPurge:
      port_.PurgeInput();
      break;
    case Action::Kind::kSetReload:
      reload_seconds_ = action.value;
      countdown_end_ = EventClock::now() + seconds(action.value);
      observer_.OnCountdown(action.value);
      break;
    case Action::Kind::kRestartCountdown:
      countdown_end_ = EventClock::now() + seconds(reload_seconds_);
      break;
    case Action::Kind::kWait:
      pause_until_ = EventClock::now() + milliseconds(action.value);
      break;
    case Action::Kind::kReport:
      Report(action);
      break;
  }
}

void ActionExecutor::Report(const Action& action) {
  switch (action.report) {
    case ReportKind::kStatus: {
      const StatusCode code = ReportedStatus(action);
      // The line, a file or the drive's answer says why a download failed.
      std::string detail;
      if (EndsDownload(code)) {
        if (code == kStatusSerialError && !line_error_.empty())
          detail = line_error_;
        else if (!protocol_.file_problem().ok)
          detail = protocol_.file_problem().Message();
        else
          detail = protocol_.wrong_answer();
      }
      if (EndsDownload(code)) EndLink();
      observer_.OnStatus(code, detail);
      break;
    }
    case ReportKind::kProgress:
      observer_.OnProgress(action.value);
      break;
    case ReportKind::kFirmwareBytes:
      observer_.OnFirmwareBytes(action.value);
      break;
  }
}

void ActionExecutor::StartWrite(const std::vector<std::uint8_t>& bytes) {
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
      EventClock::now() + kWriteTimeConstant + kWriteTimePerByte * static_cast<int>(bytes.size());
  WriteMore();
}

void ActionExecutor::WriteMore() {
  // A line already found broken refuses the write as the system would.
  PortTransfer written;
  written.error = std::make_error_code(std::errc::io_error);
  if (port_usable_) written = port_.WriteSome(out_.data() + out_sent_, out_.size() - out_sent_);
  if (written.error) {
    const bool was_starting = starting_;
    starting_ = false;
    queue_.clear();
    if (was_starting) observer_.OnStartRefused(written.error);
    LinkFailed("write failed: " + written.error.message());
    return;
  }
  if (written.count > 0) {
    observer_.OnWire(true, out_.data() + out_sent_, written.count);
    sent_ += written.count;
    out_sent_ += written.count;
  }
  if (starting_) {
    starting_ = false;
    observer_.OnStarted();
  }
  // Completion is taken up after the next wait rather than from here, so
  // that a run of one-byte writes does not nest one step inside the other.
  if (out_sent_ == out_.size()) drain_check_ = EventClock::now();
}

void ActionExecutor::LinkFailed(const std::string& why) {
  // The line is gone or refused a write: stop watching it, so a hang-up does
  // not wake the loop over and over, and let the protocol report it.
  port_usable_ = false;
  write_pending_ = false;
  drain_check_.reset();
  queue_.clear();
  pause_until_.reset();
  line_error_ = why;
  RunActions(protocol_.OnLinkError());
}

void ActionExecutor::EndLink() {
  CloseLine();
  active = false;
}

void ActionExecutor::CloseLine() {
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

}  // namespace kld58
