// The download protocol between this program and a KLD58 drive's boot code,
// as a state machine without I/O. The serial link feeds it events and
// carries out the actions it returns; it never touches a port, a clock or a
// thread itself, so tests drive it with byte vectors.
//
// How to drive it (one download):
//   DownloadProtocol protocol;
//   run(protocol.Arm(std::move(files), adapter_index));   // before the power prompt
//   run(protocol.StartSync());                            // after the user confirms
//   then, until an action reports a status below zero:
//     run(protocol.OnWriteCompleted());        once per Send, when its bytes went out
//     run(protocol.OnBytesReceived(p, n));     every byte read from the port
//     run(protocol.OnCountdownExpired());      when the countdown reaches 0
//     run(protocol.OnAbort());                 when the user asks to stop
//     run(protocol.OnLinkError());             a write or read refused, or the line gone
//
// `run` carries out the actions in order:
//   Send              write `bytes` as one write; at most one is in flight. If
//                     the port refuses it, drop the actions after it and call
//                     OnLinkError().
//   RequestReply      one answer byte is awaited: read from the port and feed
//                     what comes. (Bytes fed while none is awaited are kept,
//                     like a driver's receive queue, until the next Purge.)
//   CancelReply       the awaited answer is no longer wanted.
//   Purge             discard the port's receive queue (the protocol has
//                     already dropped the bytes it was keeping).
//   SetReload         reload value and countdown both become `value` seconds.
//                     A step that starts a phase with a countdown of its own
//                     sets it before reporting the phase's status, so that a
//                     display knows the phase's time when it shows its name.
//   RestartCountdown  countdown becomes the reload value (progress was made).
//   Wait              pause `value` milliseconds before the next action.
//   Report            tell the user: kind Status (`value` is a StatusCode),
//                     Progress (whole percent 0..100) or FirmwareBytes (data
//                     bytes sent so far). A status below zero ends the
//                     download: close the port; the protocol is idle again and
//                     a new Arm may follow at once.
//
// Events that arrive while idle (late completions, a countdown racing with
// the end of a download) are ignored and return no actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "downloader/download_file.h"
#include "downloader/status.h"
#include "downloader/wire.h"

namespace kld58 {

namespace transitions {
enum class Event;
}

enum class ProtocolState : int {
  kIdle = 0,
  kSync = 1,
  kBootData = 2,
  kBootEnd = 3,
  kLoaderRecord = 4,
  kLoaderStart = 5,
  kClearOffsets = 6,
  kErase = 7,
  kApplicationRecord = 8,
  kVerify = 9,
};

// "sync", "boot-data", "boot-end", "loader-record", "loader-start",
// "clear-offsets", "erase", "application-record", "verify" ("idle" for Idle).
const char* StateName(ProtocolState state);
// The state named by `name` (one of the names above except "idle"); false
// when there is none.
bool StateFromName(const std::string& name, ProtocolState* state);

enum class ReportKind : int { kStatus = 0, kProgress = 1, kFirmwareBytes = 2 };

struct Action {
  enum class Kind {
    kSend,
    kRequestReply,
    kCancelReply,
    kPurge,
    kSetReload,
    kRestartCountdown,
    kWait,
    kReport,
  };
  Kind kind = Kind::kReport;
  std::vector<std::uint8_t> bytes;  // Send
  int value = 0;                    // SetReload: s; Wait: ms; Report: code, percent or count
  ReportKind report = ReportKind::kStatus;  // Report

  bool operator==(const Action&) const = default;
};
using Actions = std::vector<Action>;

// The code a status report carries.
inline StatusCode ReportedStatus(const Action& report) {
  return static_cast<StatusCode>(report.value);
}

// The three files of one download. The loader and firmware sizes on disk
// give the progress percentages.
struct DownloadFiles {
  DownloadFile boot;
  DownloadFile loader;
  DownloadFile firmware;
};

// Bytes each sending phase puts on the line, record framing included: what a
// progress display counts against, and what the line rate divides.
struct TransferSizes {
  std::uint64_t boot = 0;
  std::uint64_t loader = 0;
  std::uint64_t application = 0;
  bool operator==(const TransferSizes&) const = default;
};

// The outcome of checking the files of a download: ok with the sizes each
// phase sends, or where and why the first bad file (in the order boot,
// loader, firmware) is bad ("loader.sre:3: checksum mismatch") and the
// status the download would have ended with (kStatusBootFileError,
// kStatusLoaderFileError or kStatusApplicationFileError).
struct FileCheck : base::Result {
  StatusCode status = kStatusBootFileError;
  TransferSizes sizes;
};

// Reads all three files through exactly as the download will, so that a bad
// one is refused before the first byte goes to the port: found mid-transfer
// it would leave the drive with its flash erased and no firmware. A firmware
// file without a data record is bad too.
FileCheck CheckDownloadFiles(const DownloadFiles& files);

// Countdown lengths, in seconds, and the pauses of the timed pacing mode.
inline constexpr int kArmedCountdown = 6;
inline constexpr int kStartLoaderCountdown = 2;
inline constexpr int kClearOffsetsCountdown = 6;
inline constexpr int kEraseCountdown = 50;
inline constexpr int kApplicationCountdown = 6;
inline constexpr int kTimedRecordPauseMs = 10;
inline constexpr int kTimedReplyPauseMs = 2;

class DownloadProtocol {
 public:
  DownloadProtocol();
  ~DownloadProtocol();
  DownloadProtocol(const DownloadProtocol&) = delete;
  DownloadProtocol& operator=(const DownloadProtocol&) = delete;

  // Takes the files for one download and the adapter index: 0 paces by the
  // drive's answers, any other index by waits and the countdown (index 1
  // also pauses 2 ms before each answered command). Stays idle; returns
  // SetReload 6, since the countdown runs from arming. Replaces any earlier
  // download's files.
  Actions Arm(DownloadFiles files, int adapter_index);

  // Starts the download: purge, state Sync, send the synchronisation byte.
  // Returns nothing when not armed.
  Actions StartSync();

  Actions OnWriteCompleted();
  Actions OnBytesReceived(const std::uint8_t* data, std::size_t size);
  Actions OnCountdownExpired();
  Actions OnAbort();
  Actions OnLinkError();

  ProtocolState state() const;
  bool armed() const;
  // True while an answer byte is awaited (a link that reads only on demand
  // can use it instead of tracking RequestReply and CancelReply).
  bool awaiting_reply() const;
  // Where and why the last file error happened ("firmware.sre:7: checksum
  // mismatch"); ok when none did.
  const base::Result& file_problem() const;
  // What the drive answered when a wrong answer ended the download ("the
  // drive answered 0x00 in clear-offsets where 0x52 ('R') was expected");
  // empty when none did.
  const std::string& wrong_answer() const;
  // The XOR over the application bytes sent so far, seeded with 0xA5.
  std::uint8_t flash_check() const;

 private:
  Actions Handle(transitions::Event event);

  struct Session;
  std::unique_ptr<Session> session_;
};

}  // namespace kld58
