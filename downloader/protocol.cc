// The download protocol's transition table and steps.
//
// Rules:
// - One state at a time; Idle between downloads. Every event in Idle is
//   ignored, so completions and countdowns that race with the end of a
//   download do nothing.
// - Each state says what follows a completed write (in the reply-driven
//   mode, adapter 0, and in the timed mode, any other adapter), what its
//   answer byte leads to, and what an expired countdown leads to. The table
//   below is all of it; the steps after it only build bytes and reports.
// - A completed write restarts the countdown first. An answer restarts it
//   too, except the verify answer, which ends the download either way.
// - An answer is read only when one is awaited. Bytes that arrive earlier
//   wait in the receive queue; a purge drops them. A purge comes before the
//   synchronisation byte, the boot image, the loader, the clear-offsets
//   command and the application, so a late answer from an earlier phase is
//   never taken for the answer of a later one.
// - Adapter 1 pauses 2 ms before acting on the answers to the clear-offsets
//   command, the erase command and the application records; the timed mode
//   pauses 10 ms after the end-of-boot byte and after each loader record.
// - When the start-loader byte is not answered within its 2 s countdown, the
//   clear-offsets command goes out anyway; the awaited answer is cancelled
//   first, so a late answer cannot be taken for the answer to "R".
// - The first status below zero ends the download: the protocol drops its
//   files and is idle again. Nothing is retried.
#include "downloader/protocol.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "downloader/srecord_reader.h"

namespace kld58 {

namespace {

enum class Step {
  Nothing,
  Read,
  CheckSyncAnswer,
  StartBoot,
  SendBootByte,
  CheckBootEndAnswer,
  StartLoader,
  SendLoaderRecord,
  CancelReplyAndSendClearOffsets,
  SendClearOffsets,
  SendErase,
  StartApplication,
  SendApplicationRecord,
  Verify,
  Timeout,
};

struct Row {
  ProtocolState state;
  Step write_reply_driven;    // write completed, adapter 0
  Step write_timed;           // write completed, other adapters
  int timed_pause_ms;         // pause before write_timed
  Step reply;                 // the answer byte arrived
  bool adapter1_reply_pause;  // adapter 1 pauses 2 ms before `reply`
  Step expired;               // the countdown ran out
};

// clang-format off
constexpr Row kTable[] = {
  // state                           write, mode 0            write, timed                pause               reply                         2 ms   countdown runs out
  {ProtocolState::Sync,              Step::Read,              Step::StartBoot,            0,                  Step::CheckSyncAnswer,        false, Step::Timeout},
  {ProtocolState::BootData,          Step::SendBootByte,      Step::SendBootByte,         0,                  Step::Nothing,                false, Step::Timeout},
  {ProtocolState::BootEnd,           Step::Read,              Step::StartLoader,          kTimedRecordPauseMs, Step::CheckBootEndAnswer,    false, Step::Timeout},
  {ProtocolState::LoaderRecord,      Step::Read,              Step::SendLoaderRecord,     kTimedRecordPauseMs, Step::SendLoaderRecord,      false, Step::Timeout},
  {ProtocolState::LoaderStart,       Step::Read,              Step::Nothing,              0,                  Step::SendClearOffsets,       false, Step::CancelReplyAndSendClearOffsets},
  {ProtocolState::ClearOffsets,      Step::Read,              Step::Read,                 0,                  Step::SendErase,              true,  Step::Timeout},
  {ProtocolState::Erase,             Step::Read,              Step::Read,                 0,                  Step::StartApplication,       true,  Step::Timeout},
  {ProtocolState::ApplicationRecord, Step::Read,              Step::Read,                 0,                  Step::SendApplicationRecord,  true,  Step::Timeout},
  {ProtocolState::Verify,            Step::Read,              Step::Read,                 0,                  Step::Verify,                 false, Step::Timeout},
};
// clang-format on

const Row* RowFor(ProtocolState state) {
  for (const Row& row : kTable)
    if (row.state == state) return &row;
  return nullptr;
}

// The driver's receive queue holds 1024 bytes; more is lost there too.
constexpr std::size_t kReceiveQueueSize = 1024;

struct StateNameEntry {
  ProtocolState state;
  const char* name;
};

constexpr StateNameEntry kStateNames[] = {
    {ProtocolState::Idle, "idle"},
    {ProtocolState::Sync, "sync"},
    {ProtocolState::BootData, "boot-data"},
    {ProtocolState::BootEnd, "boot-end"},
    {ProtocolState::LoaderRecord, "loader-record"},
    {ProtocolState::LoaderStart, "loader-start"},
    {ProtocolState::ClearOffsets, "clear-offsets"},
    {ProtocolState::Erase, "erase"},
    {ProtocolState::ApplicationRecord, "application-record"},
    {ProtocolState::Verify, "verify"},
};

Action Make(Action::Kind kind, int value = 0) {
  Action action;
  action.kind = kind;
  action.value = value;
  return action;
}

Action Report(ReportKind report, int value) {
  Action action = Make(Action::Kind::Report, value);
  action.report = report;
  return action;
}

int Percent(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 100;
  return static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total));
}

}  // namespace

const char* StateName(ProtocolState state) {
  for (const auto& entry : kStateNames)
    if (entry.state == state) return entry.name;
  return "unknown";
}

bool StateFromName(const std::string& name, ProtocolState* state) {
  for (const auto& entry : kStateNames) {
    if (entry.state != ProtocolState::Idle && name == entry.name) {
      *state = entry.state;
      return true;
    }
  }
  return false;
}

struct DownloadProtocol::Session {
  DownloadFiles files;
  int adapter_index = 0;
  bool armed = false;
  ProtocolState state = ProtocolState::Idle;
  bool awaiting_reply = false;
  std::deque<std::uint8_t> received;
  std::string file_error;

  BootImage boot_image = {};
  std::size_t boot_bytes_sent = 0;
  std::optional<SRecordReader> loader;
  std::optional<SRecordReader> firmware;
  std::uint64_t firmware_total = 0;
  std::uint8_t flash_check = kFlashCheckSeed;

  Actions out;

  bool timed() const { return adapter_index != 0; }

  // --- actions ---------------------------------------------------------
  void Send(std::vector<std::uint8_t> bytes) {
    Action action = Make(Action::Kind::Send);
    action.bytes = std::move(bytes);
    out.push_back(std::move(action));
  }
  void Status(int code) { out.push_back(Report(ReportKind::Status, code)); }
  void Progress(int percent) { out.push_back(Report(ReportKind::Progress, percent)); }
  void Purge() {
    received.clear();
    out.push_back(Make(Action::Kind::Purge));
  }
  void Reload(int seconds) { out.push_back(Make(Action::Kind::SetReload, seconds)); }
  void Pause(int ms) { out.push_back(Make(Action::Kind::Wait, ms)); }

  void Finish(int code) {
    Status(code);
    state = ProtocolState::Idle;
    armed = false;
    awaiting_reply = false;
    received.clear();
    loader.reset();
    firmware.reset();
    files = DownloadFiles();
  }

  // --- dispatch ----------------------------------------------------------
  void Run(Step step, std::uint8_t answer) {
    switch (step) {
      case Step::Nothing:
        return;
      case Step::Read:
        return AwaitReply();
      case Step::CheckSyncAnswer:
        return answer == kSyncAnswer ? StartBoot() : Finish(StatusSerialError);
      case Step::StartBoot:
        return StartBoot();
      case Step::SendBootByte:
        return SendBootByte();
      case Step::CheckBootEndAnswer:
        return answer == kBootEndAnswer ? StartLoader() : Finish(StatusSerialError);
      case Step::StartLoader:
        return StartLoader();
      case Step::SendLoaderRecord:
        return SendLoaderRecord();
      case Step::CancelReplyAndSendClearOffsets:
        if (awaiting_reply) {
          awaiting_reply = false;
          out.push_back(Make(Action::Kind::CancelReply));
        }
        return SendClearOffsets();
      case Step::SendClearOffsets:
        return SendClearOffsets();
      case Step::SendErase:
        return SendErase(answer);
      case Step::StartApplication:
        return StartApplication(answer);
      case Step::SendApplicationRecord:
        return SendApplicationRecord();
      case Step::Verify:
        return Finish(answer == flash_check ? StatusDone : StatusCheckFailed);
      case Step::Timeout:
        return Finish(StatusTimeout);
    }
  }

  void AwaitReply() {
    awaiting_reply = true;
    if (received.empty())
      out.push_back(Make(Action::Kind::RequestReply));
    else
      TakeReplies();  // the answer is already here: act on it at once
  }

  void TakeReplies() {
    while (awaiting_reply && !received.empty() && state != ProtocolState::Idle) {
      const std::uint8_t answer = received.front();
      received.pop_front();
      awaiting_reply = false;
      const Row* row = RowFor(state);
      if (state != ProtocolState::Verify) out.push_back(Make(Action::Kind::RestartCountdown));
      if (row->adapter1_reply_pause && adapter_index == 1) Pause(kTimedReplyPauseMs);
      Run(row->reply, answer);
    }
  }

  // --- steps -------------------------------------------------------------
  void StartBoot() {
    Status(StatusBoot);
    Purge();
    SRecordReader reader(files.boot);
    std::string error;
    if (!LoadBootImage(reader, &boot_image, &error)) {
      file_error = error;
      return Finish(StatusBootFileError);
    }
    boot_bytes_sent = 0;
    SendBootByte();
  }

  void SendBootByte() {
    if (boot_bytes_sent < boot_image.size()) {
      Send({boot_image[boot_bytes_sent]});
      ++boot_bytes_sent;
      Progress(Percent(boot_bytes_sent, boot_image.size()));
      state = ProtocolState::BootData;
      return;
    }
    Status(StatusResync);
    Purge();
    Send({kBootEndByte});
    state = ProtocolState::BootEnd;
  }

  void StartLoader() {
    Status(StatusLoader);
    loader.emplace(files.loader);
    state = ProtocolState::LoaderRecord;
    Purge();
    SendLoaderRecord();
  }

  void SendLoaderRecord() {
    const int count = loader->ReadRecord();
    if (count > 0) {
      Progress(Percent(loader->consumed_count(), files.loader.size_on_disk));
      Send(BuildRecordPacket(kLoaderOpcode, loader->address(), loader->data(),
                             static_cast<std::size_t>(count)));
    } else if (count == 0) {
      Status(StatusStartLoader);
      Reload(kStartLoaderCountdown);
      state = ProtocolState::LoaderStart;
      Send({kStartLoaderByte});
    } else {
      file_error = loader->error();
      Finish(StatusLoaderFileError);
    }
  }

  void SendClearOffsets() {
    Status(StatusClearOffsets);
    Reload(kClearOffsetsCountdown);
    Purge();
    Send({kClearOffsetsByte});
    state = ProtocolState::ClearOffsets;
  }

  void SendErase(std::uint8_t answer) {
    if (answer != kClearOffsetsByte) return Finish(StatusClearFailed);
    Status(StatusErase);
    Reload(kEraseCountdown);
    Send({kEraseByte});
    state = ProtocolState::Erase;
  }

  void StartApplication(std::uint8_t answer) {
    if (answer != kEraseByte) return Finish(StatusEraseFailed);
    Status(StatusApplication);
    Reload(kApplicationCountdown);
    firmware.emplace(files.firmware);
    firmware_total = 0;
    state = ProtocolState::ApplicationRecord;
    flash_check = kFlashCheckSeed;
    Purge();
    SendApplicationRecord();
  }

  void SendApplicationRecord() {
    const int count = firmware->ReadRecord();
    if (count > 0) {
      firmware_total += static_cast<std::uint64_t>(count);
      out.push_back(Report(ReportKind::FirmwareBytes, static_cast<int>(firmware_total)));
      Progress(Percent(firmware->consumed_count(), files.firmware.size_on_disk));
      for (int i = 0; i < count; ++i) flash_check ^= firmware->data()[i];
      Send(BuildRecordPacket(kApplicationOpcode, firmware->address(), firmware->data(),
                             static_cast<std::size_t>(count)));
    } else if (count == 0 && firmware_total == 0) {
      // The flash is erased by now; reporting "All done" for a firmware file
      // without a single data record would leave the drive empty unnoticed.
      file_error = files.firmware.name + ": no data records";
      Finish(StatusApplicationFileError);
    } else if (count == 0) {
      Status(StatusCheck);
      state = ProtocolState::Verify;
      Send({kVerifyByte, flash_check});
    } else {
      file_error = firmware->error();
      Finish(StatusApplicationFileError);
    }
  }
};

DownloadProtocol::DownloadProtocol() : session_(std::make_unique<Session>()) {}
DownloadProtocol::~DownloadProtocol() = default;

Actions DownloadProtocol::Arm(DownloadFiles files, int adapter_index) {
  session_ = std::make_unique<Session>();
  session_->files = std::move(files);
  session_->adapter_index = adapter_index;
  session_->armed = true;
  session_->Reload(kArmedCountdown);
  return std::move(session_->out);
}

Actions DownloadProtocol::StartSync() {
  Session& s = *session_;
  s.out.clear();
  if (!s.armed || s.state != ProtocolState::Idle) return {};
  s.Purge();
  s.state = ProtocolState::Sync;
  s.Send({kSyncByte});
  return std::move(s.out);
}

Actions DownloadProtocol::OnWriteCompleted() {
  Session& s = *session_;
  s.out.clear();
  const Row* row = RowFor(s.state);
  if (row == nullptr) return {};
  s.out.push_back(Make(Action::Kind::RestartCountdown));
  if (s.timed() && row->timed_pause_ms > 0) s.Pause(row->timed_pause_ms);
  s.Run(s.timed() ? row->write_timed : row->write_reply_driven, 0);
  return std::move(s.out);
}

Actions DownloadProtocol::OnBytesReceived(const std::uint8_t* data, std::size_t size) {
  Session& s = *session_;
  s.out.clear();
  if (s.state == ProtocolState::Idle) return {};
  for (std::size_t i = 0; i < size && s.received.size() < kReceiveQueueSize; ++i)
    s.received.push_back(data[i]);
  s.TakeReplies();
  return std::move(s.out);
}

Actions DownloadProtocol::OnCountdownExpired() {
  Session& s = *session_;
  s.out.clear();
  const Row* row = RowFor(s.state);
  if (row == nullptr) return {};
  s.Run(row->expired, 0);
  return std::move(s.out);
}

Actions DownloadProtocol::OnAbort() {
  Session& s = *session_;
  s.out.clear();
  if (s.state == ProtocolState::Idle) return {};
  s.Finish(StatusAborted);
  return std::move(s.out);
}

Actions DownloadProtocol::OnLinkError() {
  Session& s = *session_;
  s.out.clear();
  if (s.state == ProtocolState::Idle) return {};
  s.Finish(StatusSerialError);
  return std::move(s.out);
}

ProtocolState DownloadProtocol::state() const { return session_->state; }
bool DownloadProtocol::armed() const { return session_->armed; }
bool DownloadProtocol::awaiting_reply() const { return session_->awaiting_reply; }
const std::string& DownloadProtocol::file_error() const { return session_->file_error; }
std::uint8_t DownloadProtocol::flash_check() const { return session_->flash_check; }

}  // namespace kld58
