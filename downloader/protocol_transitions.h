// The download protocol's transitions: for each state and event, the step
// that runs and the state that follows. DownloadProtocol (protocol.cc) looks
// every event up here; its steps only build bytes and reports and say how
// they came out.
//
// Rules:
// - One state at a time; Idle between downloads. An event without a row is
//   ignored and returns no actions, so the completions, countdowns, aborts
//   and line errors that race with the end of a download do nothing.
// - Events from outside: Start (the user confirmed the power prompt), Written
//   (a write went out), Answer (an awaited answer byte was taken), Expired
//   (the countdown ran out), Abort, LinkError.
// - Events the steps return, looked up in the state the row led to: Right
//   and Wrong (the answer against the one expected in that state), Ready (a
//   file was opened, or the step is done: go on), More and End (another byte
//   or record is there, or the file is at its end), Empty (the firmware had
//   no data record), Broken (a file cannot be read).
// - Rows are tried in order; the first one whose state, event and pacing mode
//   match is taken. Pacing: adapter 0 is reply-driven, any other adapter is
//   timed. The rows for kAnyActive match every state but Idle.
// - Before its step a row may restart the countdown (every completed write,
//   every answer but the verify answer, which ends the download either way)
//   and pause: 10 ms in the timed mode after the end-of-boot byte and after
//   each loader record; 2 ms on adapter 1 before acting on the answers to the
//   clear-offsets command, the erase command and the application records.
// - An answer is read only when one is awaited (the Await step). Bytes that
//   arrive earlier wait in the receive queue; a purge drops them. A purge
//   comes before the synchronisation byte, the boot image, the loader, the
//   clear-offsets command and the application, so a late answer from an
//   earlier phase is never taken for the answer of a later one.
// - When the start-loader byte is not answered within its 2 s countdown, the
//   clear-offsets command goes out anyway; the awaited answer is cancelled
//   first, so a late answer cannot be taken for the answer to "R".
// - The first status below zero (the Finish step) ends the download: the
//   protocol drops its files and is idle again. Nothing is retried.
#pragma once

#include "downloader/protocol.h"
#include "downloader/status.h"

namespace kld58::transitions {

enum class Event {
  // from outside
  kStart,
  kWritten,
  kAnswer,
  kExpired,
  kAbort,
  kLinkError,
  // from the steps
  kRight,
  kWrong,
  kReady,
  kMore,
  kEnd,
  kEmpty,
  kBroken,
};

enum class Step {
  kNothing,
  kSendSync,            // purge, the synchronisation byte
  kAwait,               // read the answer (at once when it is already here)
  kCheckAnswer,         // -> Right or Wrong
  kOpenBoot,            // kStatusBoot, purge, load the boot image -> Ready or Broken
  kNextBootByte,        // -> More or End
  kSendBootByte,        // one byte of the boot image and its progress
  kSendBootEnd,         // kStatusResync, purge, the end-of-boot byte
  kOpenLoader,          // kStatusLoader, purge -> Ready
  kReadLoaderRecord,    // -> More, End or Broken
  kSendLoaderRecord,    // progress and the record's packet
  kSendStartLoader,     // countdown 2 s, kStatusStartLoader, the start-loader byte
  kCancelAnswer,        // the awaited answer is no longer wanted -> Ready
  kSendClearOffsets,    // countdown 6 s, kStatusClearOffsets, purge, "R"
  kSendErase,           // countdown 50 s, kStatusErase, "P"
  kOpenFirmware,        // countdown 6 s, kStatusApplication, purge -> Ready
  kReadFirmwareRecord,  // -> More, End, Empty or Broken
  kSendFirmwareRecord,  // byte count, progress and the record's packet
  kSendVerify,          // kStatusCheck, the verify command with the flash check
  kFinish,              // report `status` and end the download
};

enum class Mode { kAny, kReplyDriven, kTimed };
enum class Pause { kNone, kTimedRecord, kAdapter1Reply };

// Matches every state but Idle.
inline constexpr ProtocolState kAnyActive = static_cast<ProtocolState>(-1);

struct Transition {
  ProtocolState from;
  Event event;
  Mode mode;
  bool restart_countdown;
  Pause pause;
  Step step;
  StatusCode status;  // Finish: the status it reports; {} elsewhere
  ProtocolState to;
};

using S = ProtocolState;
using E = Event;
using M = Mode;
using P = Pause;
using T = Step;

// clang-format off
inline constexpr Transition kTransitions[] = {
  // from                 event          mode             restart pause              step                    status                       to
  {S::kIdle,              E::kStart,     M::kAny,         false,  P::kNone,          T::kSendSync,           {},                          S::kSync},

  {S::kSync,              E::kWritten,   M::kReplyDriven, true,   P::kNone,          T::kAwait,              {},                          S::kSync},
  {S::kSync,              E::kWritten,   M::kTimed,       true,   P::kNone,          T::kOpenBoot,           {},                          S::kBootData},
  {S::kSync,              E::kAnswer,    M::kAny,         true,   P::kNone,          T::kCheckAnswer,        {},                          S::kSync},
  {S::kSync,              E::kRight,     M::kAny,         false,  P::kNone,          T::kOpenBoot,           {},                          S::kBootData},
  {S::kSync,              E::kWrong,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusSerialError,          S::kIdle},

  {S::kBootData,          E::kReady,     M::kAny,         false,  P::kNone,          T::kNextBootByte,       {},                          S::kBootData},
  {S::kBootData,          E::kBroken,    M::kAny,         false,  P::kNone,          T::kFinish,             kStatusBootFileError,        S::kIdle},
  {S::kBootData,          E::kWritten,   M::kAny,         true,   P::kNone,          T::kNextBootByte,       {},                          S::kBootData},
  {S::kBootData,          E::kMore,      M::kAny,         false,  P::kNone,          T::kSendBootByte,       {},                          S::kBootData},
  {S::kBootData,          E::kEnd,       M::kAny,         false,  P::kNone,          T::kSendBootEnd,        {},                          S::kBootEnd},

  {S::kBootEnd,           E::kWritten,   M::kReplyDriven, true,   P::kNone,          T::kAwait,              {},                          S::kBootEnd},
  {S::kBootEnd,           E::kWritten,   M::kTimed,       true,   P::kTimedRecord,   T::kOpenLoader,         {},                          S::kLoaderRecord},
  {S::kBootEnd,           E::kAnswer,    M::kAny,         true,   P::kNone,          T::kCheckAnswer,        {},                          S::kBootEnd},
  {S::kBootEnd,           E::kRight,     M::kAny,         false,  P::kNone,          T::kOpenLoader,         {},                          S::kLoaderRecord},
  {S::kBootEnd,           E::kWrong,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusSerialError,          S::kIdle},

  {S::kLoaderRecord,      E::kReady,     M::kAny,         false,  P::kNone,          T::kReadLoaderRecord,   {},                          S::kLoaderRecord},
  {S::kLoaderRecord,      E::kWritten,   M::kReplyDriven, true,   P::kNone,          T::kAwait,              {},                          S::kLoaderRecord},
  {S::kLoaderRecord,      E::kWritten,   M::kTimed,       true,   P::kTimedRecord,   T::kReadLoaderRecord,   {},                          S::kLoaderRecord},
  {S::kLoaderRecord,      E::kAnswer,    M::kAny,         true,   P::kNone,          T::kReadLoaderRecord,   {},                          S::kLoaderRecord},
  {S::kLoaderRecord,      E::kMore,      M::kAny,         false,  P::kNone,          T::kSendLoaderRecord,   {},                          S::kLoaderRecord},
  {S::kLoaderRecord,      E::kEnd,       M::kAny,         false,  P::kNone,          T::kSendStartLoader,    {},                          S::kLoaderStart},
  {S::kLoaderRecord,      E::kBroken,    M::kAny,         false,  P::kNone,          T::kFinish,             kStatusLoaderFileError,      S::kIdle},

  {S::kLoaderStart,       E::kWritten,   M::kReplyDriven, true,   P::kNone,          T::kAwait,              {},                          S::kLoaderStart},
  {S::kLoaderStart,       E::kWritten,   M::kTimed,       true,   P::kNone,          T::kNothing,            {},                          S::kLoaderStart},
  {S::kLoaderStart,       E::kAnswer,    M::kAny,         true,   P::kNone,          T::kSendClearOffsets,   {},                          S::kClearOffsets},
  {S::kLoaderStart,       E::kExpired,   M::kAny,         false,  P::kNone,          T::kCancelAnswer,       {},                          S::kLoaderStart},
  {S::kLoaderStart,       E::kReady,     M::kAny,         false,  P::kNone,          T::kSendClearOffsets,   {},                          S::kClearOffsets},

  {S::kClearOffsets,      E::kWritten,   M::kAny,         true,   P::kNone,          T::kAwait,              {},                          S::kClearOffsets},
  {S::kClearOffsets,      E::kAnswer,    M::kAny,         true,   P::kAdapter1Reply, T::kCheckAnswer,        {},                          S::kClearOffsets},
  {S::kClearOffsets,      E::kRight,     M::kAny,         false,  P::kNone,          T::kSendErase,          {},                          S::kErase},
  {S::kClearOffsets,      E::kWrong,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusClearFailed,          S::kIdle},

  {S::kErase,             E::kWritten,   M::kAny,         true,   P::kNone,          T::kAwait,              {},                          S::kErase},
  {S::kErase,             E::kAnswer,    M::kAny,         true,   P::kAdapter1Reply, T::kCheckAnswer,        {},                          S::kErase},
  {S::kErase,             E::kRight,     M::kAny,         false,  P::kNone,          T::kOpenFirmware,       {},                          S::kApplicationRecord},
  {S::kErase,             E::kWrong,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusEraseFailed,          S::kIdle},

  {S::kApplicationRecord, E::kReady,     M::kAny,         false,  P::kNone,          T::kReadFirmwareRecord, {},                          S::kApplicationRecord},
  {S::kApplicationRecord, E::kWritten,   M::kAny,         true,   P::kNone,          T::kAwait,              {},                          S::kApplicationRecord},
  {S::kApplicationRecord, E::kAnswer,    M::kAny,         true,   P::kAdapter1Reply, T::kReadFirmwareRecord, {},                          S::kApplicationRecord},
  {S::kApplicationRecord, E::kMore,      M::kAny,         false,  P::kNone,          T::kSendFirmwareRecord, {},                          S::kApplicationRecord},
  {S::kApplicationRecord, E::kEnd,       M::kAny,         false,  P::kNone,          T::kSendVerify,         {},                          S::kVerify},
  {S::kApplicationRecord, E::kEmpty,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusApplicationFileError, S::kIdle},
  {S::kApplicationRecord, E::kBroken,    M::kAny,         false,  P::kNone,          T::kFinish,             kStatusApplicationFileError, S::kIdle},

  {S::kVerify,            E::kWritten,   M::kAny,         true,   P::kNone,          T::kAwait,              {},                          S::kVerify},
  {S::kVerify,            E::kAnswer,    M::kAny,         false,  P::kNone,          T::kCheckAnswer,        {},                          S::kVerify},
  {S::kVerify,            E::kRight,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusDone,                 S::kIdle},
  {S::kVerify,            E::kWrong,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusCheckFailed,          S::kIdle},

  {kAnyActive,            E::kExpired,   M::kAny,         false,  P::kNone,          T::kFinish,             kStatusTimeout,              S::kIdle},
  {kAnyActive,            E::kAbort,     M::kAny,         false,  P::kNone,          T::kFinish,             kStatusAborted,              S::kIdle},
  {kAnyActive,            E::kLinkError, M::kAny,         false,  P::kNone,          T::kFinish,             kStatusSerialError,          S::kIdle},
};
// clang-format on

// The row for `event` in `state`, or nullptr when the event is ignored there.
constexpr const Transition* Find(ProtocolState state, Event event, bool timed) {
  for (const Transition& row : kTransitions) {
    const bool state_matches =
        row.from == state || (row.from == kAnyActive && state != ProtocolState::kIdle);
    const bool mode_matches = row.mode == Mode::kAny || (row.mode == Mode::kTimed) == timed;
    if (state_matches && row.event == event && mode_matches) return &row;
  }
  return nullptr;
}

}  // namespace kld58::transitions
