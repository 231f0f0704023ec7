// The download protocol's steps. Which step runs on which event, and the
// state that follows, is all in protocol_transitions.h; the steps here build
// the bytes and reports and say how they came out.
#include "downloader/protocol.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

#include "downloader/protocol_transitions.h"
#include "downloader/srecord_reader.h"

namespace kld58 {

using transitions::Event;
using transitions::Step;
using transitions::Transition;

namespace {

// The driver's receive queue holds 1024 bytes; more is lost there too.
constexpr std::size_t kReceiveQueueSize = 1024;

struct StateNameEntry {
  ProtocolState state;
  const char* name;
};

// Read in both directions, by StateName and StateFromName, so each name must stay unique. A state
// without a row here prints as "unknown".
constexpr StateNameEntry kStateNames[] = {
    {ProtocolState::kIdle, "idle"},
    {ProtocolState::kSync, "sync"},
    {ProtocolState::kBootData, "boot-data"},
    {ProtocolState::kBootEnd, "boot-end"},
    {ProtocolState::kLoaderRecord, "loader-record"},
    {ProtocolState::kLoaderStart, "loader-start"},
    {ProtocolState::kClearOffsets, "clear-offsets"},
    {ProtocolState::kErase, "erase"},
    {ProtocolState::kApplicationRecord, "application-record"},
    {ProtocolState::kVerify, "verify"},
};

Action Make(Action::Kind kind, int value = 0) {
  Action action;
  action.kind = kind;
  action.value = value;
  return action;
}

Action Report(ReportKind report, int value) {
  Action action = Make(Action::Kind::kReport, value);
  action.report = report;
  return action;
}

// Why a download failed on the drive's answer, for the line below the status:
// the status alone ("Failed clearing FLASH offsets.") does not say what the
// drive did.
std::string WrongAnswer(std::uint8_t answer, std::uint8_t expected, ProtocolState state) {
  // Printable ASCII is shown with its character, so 0x41 reads "0x41 ('A')"; a control byte such
  // as 0x0A stays plain hex.
  const auto byte = [](std::uint8_t value) {
    char text[16];
    if (value >= 0x20 && value < 0x7F)
      std::snprintf(text, sizeof text, "0x%02X ('%c')", value, value);
    else
      std::snprintf(text, sizeof text, "0x%02X", value);
    return std::string(text);
  };
  return "the drive answered " + byte(answer) + " in " + StateName(state) + " where " +
         byte(expected) + " was expected";
}

// The firmware file ended without a data record: reporting "All done" then
// would leave the drive empty unnoticed.
base::Result NoDataRecords(const SRecordReader& reader) {
  base::Result result;
  result.Fail(reader.place(), "no data records");
  return result;
}

// Reads every record of `reader`, failing on a malformed one. `records`
// counts the data records read, `packet_bytes` the bytes of their packets.
base::Result ReadThrough(SRecordReader& reader, int* records, std::uint64_t* packet_bytes) {
  *records = 0;
  *packet_bytes = 0;
  for (;;) {
    const int count = reader.ReadRecord();
    if (count == 0) return reader.problem();
    if (count < 0) return reader.problem();
    // Adding the overhead per record makes the sum the bytes that cross the line, not the bytes of
    // data: three records of 32 data bytes count 96 plus three times kPacketOverhead.
    ++*records;
    *packet_bytes += static_cast<std::uint64_t>(count) + kPacketOverhead;
  }
}

// Rounds down, so 100 appears only when `done` reaches `total`. An empty total counts as finished,
// which also avoids dividing by zero.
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

// "idle" is refused like an unknown name. `state` is written only when the result is true.
bool StateFromName(const std::string& name, ProtocolState* state) {
  for (const auto& entry : kStateNames) {
    if (entry.state != ProtocolState::kIdle && name == entry.name) {
      *state = entry.state;
      return true;
    }
  }
  return false;
}

// Everything one download remembers. Arm replaces the whole object, so nothing from an earlier run
// leaks into the next. Steps never act on the port themselves: they append to `out`, and the
// public method that was called hands that list to its caller, to be carried out in order.
struct DownloadProtocol::Session {
  DownloadFiles files;
  int adapter_index = 0;
  bool armed = false;
  ProtocolState state = ProtocolState::kIdle;
  // True from the moment a step wants an answer until one byte is taken or the wait is cancelled.
  // Bytes that arrive while it is false stay queued in `received`.
  bool awaiting_reply = false;
  std::deque<std::uint8_t> received;
  base::Result file_problem{true, {}, {}};
  std::string wrong_answer;  // why the drive's last answer failed the download

  BootImage boot_image = {};
  std::size_t boot_bytes_sent = 0;
  std::optional<SRecordReader> loader;
  std::optional<SRecordReader> firmware;
  std::uint64_t firmware_total = 0;
  std::uint8_t flash_check = kFlashCheckSeed;
  std::uint8_t answer = 0;      // the answer byte being acted on
  std::size_t record_size = 0;  // data bytes of the record just read

  Actions out;

  bool timed() const { return adapter_index != 0; }

  // --- actions ---------------------------------------------------------
  void Send(std::vector<std::uint8_t> bytes) {
    Action action = Make(Action::Kind::kSend);
    action.bytes = std::move(bytes);
    out.push_back(std::move(action));
  }
  void Status(StatusCode code) { out.push_back(Report(ReportKind::kStatus, code)); }
  void Progress(int percent) { out.push_back(Report(ReportKind::kProgress, percent)); }
  // Empties both this queue and, through the action, the port's. Clearing just one would let a
  // stale byte pass for the answer to the next command.
  void Purge() {
    received.clear();
    out.push_back(Make(Action::Kind::kPurge));
  }
  void Reload(int seconds) { out.push_back(Make(Action::Kind::kSetReload, seconds)); }
  void Pause(int ms) { out.push_back(Make(Action::Kind::kWait, ms)); }

  // --- the table ---------------------------------------------------------
  // Runs `event` through the transitions, and the events the steps return
  // after it, until a step returns none or an event has no row.
  void Handle(Event event) {
    // One outside event can run several rows: a step that returns an event feeds it straight back
    // in, for example kReady after opening a file leads on to reading its first record. An event
    // without a row in the current state is ignored.
    while (const Transition* row = transitions::Find(state, event, timed())) {
      if (row->restart_countdown) out.push_back(Make(Action::Kind::kRestartCountdown));
      // Pauses are queued ahead of the step's own actions, so they delay the bytes that the step
      // sends.
      if (row->pause == transitions::Pause::kTimedRecord) Pause(kTimedRecordPauseMs);
      if (row->pause == transitions::Pause::kAdapter1Reply && adapter_index == 1)
        Pause(kTimedReplyPauseMs);
      // The state changes before the step runs, because ExpectedAnswer and WrongAnswer read it. A
      // row that checks an answer must therefore lead to the state whose answer is being checked.
      state = row->to;
      const std::optional<Event> next = Run(*row);
      if (!next) return;
      event = *next;
    }
  }

  // Returns the event that follows at once, or nothing when the protocol has to wait for the port,
  // the drive or the countdown.
  std::optional<Event> Run(const Transition& row) {
    switch (row.step) {
      case Step::kNothing:
        return std::nullopt;
      case Step::kSendSync:
        Purge();
        Send({kSyncByte});
        return std::nullopt;
      case Step::kAwait:
        AwaitReply();
        return std::nullopt;
      case Step::kCheckAnswer:
        if (answer == ExpectedAnswer()) return Event::kRight;
        wrong_answer = WrongAnswer(answer, ExpectedAnswer(), state);
        return Event::kWrong;
      case Step::kOpenBoot:
        return OpenBoot();
      case Step::kNextBootByte:
        return boot_bytes_sent < boot_image.size() ? Event::kMore : Event::kEnd;
      case Step::kSendBootByte:
        Send({boot_image[boot_bytes_sent]});
        ++boot_bytes_sent;
        // Computed after the increment, so the last byte of the image reports 100.
        Progress(Percent(boot_bytes_sent, boot_image.size()));
        return std::nullopt;
      case Step::kSendBootEnd:
        Status(kStatusResync);
        Purge();
        Send({kBootEndByte});
        return std::nullopt;
      case Step::kOpenLoader:
        Status(kStatusLoader);
        loader.emplace(files.loader);
        Purge();
        return Event::kReady;
      case Step::kReadLoaderRecord:
        // A loader without data records gives kEnd on the first read, the same as one whose
        // records have all been sent.
        return ReadRecord(*loader, Event::kEnd);
      case Step::kSendLoaderRecord:
        // Progress follows the position in the file on disk, text included, and not the packet
        // bytes that CheckDownloadFiles adds up.
        Progress(Percent(loader->consumed_count(), files.loader.size_on_disk));
        Send(BuildRecordPacket(kLoaderOpcode, loader->address(), loader->data(), record_size));
        return std::nullopt;
      case Step::kSendStartLoader:
        // The countdown goes out before the status: ProgressLine copies the last countdown it was
        // told when the status opens a waiting phase, and would otherwise show the previous
        // phase's time.
        Reload(kStartLoaderCountdown);
        Status(kStatusStartLoader);
        Send({kStartLoaderByte});
        return std::nullopt;
      case Step::kCancelAnswer:
        // Withdraws a wait that is still open. If the flag stayed set, a late byte would be
        // handled as an answer in whatever state follows.
        if (awaiting_reply) {
          awaiting_reply = false;
          out.push_back(Make(Action::Kind::kCancelReply));
        }
        return Event::kReady;
      case Step::kSendClearOffsets:
        Reload(kClearOffsetsCountdown);
        Status(kStatusClearOffsets);
        Purge();
        Send({kClearOffsetsByte});
        return std::nullopt;
      case Step::kSendErase:
        Reload(kEraseCountdown);
        Status(kStatusErase);
        Send({kEraseByte});
        return std::nullopt;
      case Step::kOpenFirmware:
        Reload(kApplicationCountdown);
        Status(kStatusApplication);
        firmware.emplace(files.firmware);
        firmware_total = 0;
        // The check byte and the byte total start over together with the reader, since both must
        // cover exactly the records sent from here on.
        flash_check = kFlashCheckSeed;
        Purge();
        return Event::kReady;
      case Step::kReadFirmwareRecord:
        return ReadFirmwareRecord();
      case Step::kSendFirmwareRecord:
        firmware_total += record_size;
        out.push_back(Report(ReportKind::kFirmwareBytes, static_cast<int>(firmware_total)));
        Progress(Percent(firmware->consumed_count(), files.firmware.size_on_disk));
        // XOR over the data bytes alone, without addresses or framing: data 0x01 and 0x02 change
        // the seed by 0x03. The result is sent in kSendVerify after the last record.
        for (std::size_t i = 0; i < record_size; ++i) flash_check ^= firmware->data()[i];
        Send(BuildRecordPacket(kApplicationOpcode, firmware->address(), firmware->data(),
                               record_size));
        return std::nullopt;
      case Step::kSendVerify:
        Status(kStatusCheck);
        Send({kVerifyByte, flash_check});
        return std::nullopt;
      case Step::kFinish:
        Finish(row.status);
        return std::nullopt;
    }
    return std::nullopt;
  }

  // --- steps -------------------------------------------------------------
  void Finish(StatusCode code) {
    Status(code);
    armed = false;
    awaiting_reply = false;
    received.clear();
    loader.reset();
    firmware.reset();
    files = DownloadFiles();
  }

  // The drive can answer before the port reports the write as completed. Such a byte is already in
  // `received`, and requesting a reply for it would wait for a second one.
  void AwaitReply() {
    awaiting_reply = true;
    if (received.empty())
      out.push_back(Make(Action::Kind::kRequestReply));
    else
      TakeReplies();  // the answer is already here: act on it at once
  }

  void TakeReplies() {
    while (awaiting_reply && !received.empty() && state != ProtocolState::kIdle) {
      answer = received.front();
      received.pop_front();
      // Cleared before Handle, because the steps it runs may open a new wait through AwaitReply;
      // clearing afterwards would lose that wait.
      awaiting_reply = false;
      Handle(Event::kAnswer);
    }
  }

  // The answer the drive gives in the current state when all is well.
  std::uint8_t ExpectedAnswer() const {
    switch (state) {
      case ProtocolState::kSync:
        return kSyncAnswer;
      case ProtocolState::kBootEnd:
        return kBootEndAnswer;
      case ProtocolState::kClearOffsets:
        return kClearOffsetsByte;
      case ProtocolState::kErase:
        return kEraseByte;
      default:
        // The verify state has no case of its own and lands here: the drive has to return the same
        // check byte that was sent with kVerifyByte.
        return flash_check;
    }
  }

  Event OpenBoot() {
    // Reported before the file is read, so a broken boot file fails inside the boot phase. The
    // reader can be local because the whole image is loaded here.
    Status(kStatusBoot);
    Purge();
    SRecordReader reader(files.boot);
    if (base::Result loaded = LoadBootImage(reader, &boot_image); !loaded.ok) {
      file_problem = std::move(loaded);
      return Event::kBroken;
    }
    boot_bytes_sent = 0;
    return Event::kReady;
  }

  // Reads the next data record into `record_size`; `at_end` is the event for
  // a file without another one.
  Event ReadRecord(SRecordReader& reader, Event at_end) {
    // A negative count is a malformed file and leaves `record_size` as it was; zero is the end;
    // 32, say, is a record of 32 data bytes.
    const int count = reader.ReadRecord();
    if (count < 0) {
      file_problem = reader.problem();
      return Event::kBroken;
    }
    record_size = static_cast<std::size_t>(count);
    return count > 0 ? Event::kMore : at_end;
  }

  Event ReadFirmwareRecord() {
    // CheckDownloadFiles refuses such a file before anything is sent; this
    // stays for a protocol armed with files nobody checked.
    const Event event = ReadRecord(*firmware, firmware_total == 0 ? Event::kEmpty : Event::kEnd);
    if (event == Event::kEmpty) file_problem = NoDataRecords(*firmware);
    return event;
  }
};

// Reads all three files to the end without sending anything, in the order they are sent. The first
// problem decides the status, and the sizes of files after it are not filled in.
FileCheck CheckDownloadFiles(const DownloadFiles& files) {
  FileCheck check;
  const auto failed = [&check](StatusCode status, base::Result problem) {
    // Assigns just the base::Result part of the check, so the sizes gathered so far survive.
    static_cast<base::Result&>(check) = std::move(problem);
    check.status = status;
    return check;
  };
  SRecordReader boot(files.boot);
  BootImage image;
  if (base::Result loaded = LoadBootImage(boot, &image); !loaded.ok)
    return failed(kStatusBootFileError, std::move(loaded));
  check.sizes.boot = kBootImageSize;  // one byte per write, whatever the file holds
  int records = 0;
  SRecordReader loader(files.loader);
  if (base::Result read = ReadThrough(loader, &records, &check.sizes.loader); !read.ok)
    return failed(kStatusLoaderFileError, std::move(read));
  SRecordReader firmware(files.firmware);
  if (base::Result read = ReadThrough(firmware, &records, &check.sizes.application); !read.ok)
    return failed(kStatusApplicationFileError, std::move(read));
  // ReadThrough resets the count on each call, so this looks at the firmware alone; a loader
  // without data records passes.
  if (records == 0) return failed(kStatusApplicationFileError, NoDataRecords(firmware));
  check.ok = true;
  return check;
}

// Starts with an empty, unarmed session, so the accessors work before the first Arm.
DownloadProtocol::DownloadProtocol() : session_(std::make_unique<Session>()) {}
DownloadProtocol::~DownloadProtocol() = default;

// Drops any download in progress together with its state. Nothing is sent yet; that begins with
// StartSync.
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
  if (!s.armed) return {};
  s.Handle(Event::kStart);
  return std::move(s.out);
}

Actions DownloadProtocol::OnWriteCompleted() { return Handle(Event::kWritten); }

Actions DownloadProtocol::OnBytesReceived(const std::uint8_t* data, std::size_t size) {
  Session& s = *session_;
  s.out.clear();
  // Bytes that arrive while no download runs are dropped, so they cannot answer the next one.
  if (s.state == ProtocolState::kIdle) return {};
  for (std::size_t i = 0; i < size && s.received.size() < kReceiveQueueSize; ++i)
    s.received.push_back(data[i]);
  s.TakeReplies();
  return std::move(s.out);
}

Actions DownloadProtocol::OnCountdownExpired() { return Handle(Event::kExpired); }
Actions DownloadProtocol::OnAbort() { return Handle(Event::kAbort); }
Actions DownloadProtocol::OnLinkError() { return Handle(Event::kLinkError); }

// `out` is cleared first because the previous call moved its contents away. The list comes back
// empty when the event has no row in the current state.
Actions DownloadProtocol::Handle(transitions::Event event) {
  Session& s = *session_;
  s.out.clear();
  s.Handle(event);
  return std::move(s.out);
}

ProtocolState DownloadProtocol::state() const { return session_->state; }
bool DownloadProtocol::armed() const { return session_->armed; }
bool DownloadProtocol::awaiting_reply() const { return session_->awaiting_reply; }
const base::Result& DownloadProtocol::file_problem() const { return session_->file_problem; }
const std::string& DownloadProtocol::wrong_answer() const { return session_->wrong_answer; }
std::uint8_t DownloadProtocol::flash_check() const { return session_->flash_check; }

}  // namespace kld58
