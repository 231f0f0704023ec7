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
  Start,
  Written,
  Answer,
  Expired,
  Abort,
  LinkError,
  // from the steps
  Right,
  Wrong,
  Ready,
  More,
  End,
  Empty,
  Broken,
};

enum class Step {
  Nothing,
  SendSync,            // purge, the synchronisation byte
  Await,               // read the answer (at once when it is already here)
  CheckAnswer,         // -> Right or Wrong
  OpenBoot,            // StatusBoot, purge, load the boot image -> Ready or Broken
  NextBootByte,        // -> More or End
  SendBootByte,        // one byte of the boot image and its progress
  SendBootEnd,         // StatusResync, purge, the end-of-boot byte
  OpenLoader,          // StatusLoader, purge -> Ready
  ReadLoaderRecord,    // -> More, End or Broken
  SendLoaderRecord,    // progress and the record's packet
  SendStartLoader,     // StatusStartLoader, countdown 2 s, the start-loader byte
  CancelAnswer,        // the awaited answer is no longer wanted -> Ready
  SendClearOffsets,    // StatusClearOffsets, countdown 6 s, purge, "R"
  SendErase,           // StatusErase, countdown 50 s, "P"
  OpenFirmware,        // StatusApplication, countdown 6 s, purge -> Ready
  ReadFirmwareRecord,  // -> More, End, Empty or Broken
  SendFirmwareRecord,  // byte count, progress and the record's packet
  SendVerify,          // StatusCheck, the verify command with the flash check
  Finish,              // report `status` and end the download
};

enum class Mode { Any, ReplyDriven, Timed };
enum class Pause { None, TimedRecord, Adapter1Reply };

// Matches every state but Idle.
inline constexpr ProtocolState kAnyActive = static_cast<ProtocolState>(-1);

struct Transition {
  ProtocolState from;
  Event event;
  Mode mode;
  bool restart_countdown;
  Pause pause;
  Step step;
  int status;  // Finish: the status it reports
  ProtocolState to;
};

using S = ProtocolState;
using E = Event;
using M = Mode;
using P = Pause;
using T = Step;

// clang-format off
inline constexpr Transition kTransitions[] = {
  // from                 event      mode            restart pause             step                   status                      to
  {S::Idle,              E::Start,   M::Any,         false, P::None,          T::SendSync,           0,                          S::Sync},

  {S::Sync,              E::Written, M::ReplyDriven, true,  P::None,          T::Await,              0,                          S::Sync},
  {S::Sync,              E::Written, M::Timed,       true,  P::None,          T::OpenBoot,           0,                          S::BootData},
  {S::Sync,              E::Answer,  M::Any,         true,  P::None,          T::CheckAnswer,        0,                          S::Sync},
  {S::Sync,              E::Right,   M::Any,         false, P::None,          T::OpenBoot,           0,                          S::BootData},
  {S::Sync,              E::Wrong,   M::Any,         false, P::None,          T::Finish,             StatusSerialError,          S::Idle},

  {S::BootData,          E::Ready,   M::Any,         false, P::None,          T::NextBootByte,       0,                          S::BootData},
  {S::BootData,          E::Broken,  M::Any,         false, P::None,          T::Finish,             StatusBootFileError,        S::Idle},
  {S::BootData,          E::Written, M::Any,         true,  P::None,          T::NextBootByte,       0,                          S::BootData},
  {S::BootData,          E::More,    M::Any,         false, P::None,          T::SendBootByte,       0,                          S::BootData},
  {S::BootData,          E::End,     M::Any,         false, P::None,          T::SendBootEnd,        0,                          S::BootEnd},

  {S::BootEnd,           E::Written, M::ReplyDriven, true,  P::None,          T::Await,              0,                          S::BootEnd},
  {S::BootEnd,           E::Written, M::Timed,       true,  P::TimedRecord,   T::OpenLoader,         0,                          S::LoaderRecord},
  {S::BootEnd,           E::Answer,  M::Any,         true,  P::None,          T::CheckAnswer,        0,                          S::BootEnd},
  {S::BootEnd,           E::Right,   M::Any,         false, P::None,          T::OpenLoader,         0,                          S::LoaderRecord},
  {S::BootEnd,           E::Wrong,   M::Any,         false, P::None,          T::Finish,             StatusSerialError,          S::Idle},

  {S::LoaderRecord,      E::Ready,   M::Any,         false, P::None,          T::ReadLoaderRecord,   0,                          S::LoaderRecord},
  {S::LoaderRecord,      E::Written, M::ReplyDriven, true,  P::None,          T::Await,              0,                          S::LoaderRecord},
  {S::LoaderRecord,      E::Written, M::Timed,       true,  P::TimedRecord,   T::ReadLoaderRecord,   0,                          S::LoaderRecord},
  {S::LoaderRecord,      E::Answer,  M::Any,         true,  P::None,          T::ReadLoaderRecord,   0,                          S::LoaderRecord},
  {S::LoaderRecord,      E::More,    M::Any,         false, P::None,          T::SendLoaderRecord,   0,                          S::LoaderRecord},
  {S::LoaderRecord,      E::End,     M::Any,         false, P::None,          T::SendStartLoader,    0,                          S::LoaderStart},
  {S::LoaderRecord,      E::Broken,  M::Any,         false, P::None,          T::Finish,             StatusLoaderFileError,      S::Idle},

  {S::LoaderStart,       E::Written, M::ReplyDriven, true,  P::None,          T::Await,              0,                          S::LoaderStart},
  {S::LoaderStart,       E::Written, M::Timed,       true,  P::None,          T::Nothing,            0,                          S::LoaderStart},
  {S::LoaderStart,       E::Answer,  M::Any,         true,  P::None,          T::SendClearOffsets,   0,                          S::ClearOffsets},
  {S::LoaderStart,       E::Expired, M::Any,         false, P::None,          T::CancelAnswer,       0,                          S::LoaderStart},
  {S::LoaderStart,       E::Ready,   M::Any,         false, P::None,          T::SendClearOffsets,   0,                          S::ClearOffsets},

  {S::ClearOffsets,      E::Written, M::Any,         true,  P::None,          T::Await,              0,                          S::ClearOffsets},
  {S::ClearOffsets,      E::Answer,  M::Any,         true,  P::Adapter1Reply, T::CheckAnswer,        0,                          S::ClearOffsets},
  {S::ClearOffsets,      E::Right,   M::Any,         false, P::None,          T::SendErase,          0,                          S::Erase},
  {S::ClearOffsets,      E::Wrong,   M::Any,         false, P::None,          T::Finish,             StatusClearFailed,          S::Idle},

  {S::Erase,             E::Written, M::Any,         true,  P::None,          T::Await,              0,                          S::Erase},
  {S::Erase,             E::Answer,  M::Any,         true,  P::Adapter1Reply, T::CheckAnswer,        0,                          S::Erase},
  {S::Erase,             E::Right,   M::Any,         false, P::None,          T::OpenFirmware,       0,                          S::ApplicationRecord},
  {S::Erase,             E::Wrong,   M::Any,         false, P::None,          T::Finish,             StatusEraseFailed,          S::Idle},

  {S::ApplicationRecord, E::Ready,   M::Any,         false, P::None,          T::ReadFirmwareRecord, 0,                          S::ApplicationRecord},
  {S::ApplicationRecord, E::Written, M::Any,         true,  P::None,          T::Await,              0,                          S::ApplicationRecord},
  {S::ApplicationRecord, E::Answer,  M::Any,         true,  P::Adapter1Reply, T::ReadFirmwareRecord, 0,                          S::ApplicationRecord},
  {S::ApplicationRecord, E::More,    M::Any,         false, P::None,          T::SendFirmwareRecord, 0,                          S::ApplicationRecord},
  {S::ApplicationRecord, E::End,     M::Any,         false, P::None,          T::SendVerify,         0,                          S::Verify},
  {S::ApplicationRecord, E::Empty,   M::Any,         false, P::None,          T::Finish,             StatusApplicationFileError, S::Idle},
  {S::ApplicationRecord, E::Broken,  M::Any,         false, P::None,          T::Finish,             StatusApplicationFileError, S::Idle},

  {S::Verify,            E::Written, M::Any,         true,  P::None,          T::Await,              0,                          S::Verify},
  {S::Verify,            E::Answer,  M::Any,         false, P::None,          T::CheckAnswer,        0,                          S::Verify},
  {S::Verify,            E::Right,   M::Any,         false, P::None,          T::Finish,             StatusDone,                 S::Idle},
  {S::Verify,            E::Wrong,   M::Any,         false, P::None,          T::Finish,             StatusCheckFailed,          S::Idle},

  {kAnyActive,           E::Expired,   M::Any,       false, P::None,          T::Finish,             StatusTimeout,              S::Idle},
  {kAnyActive,           E::Abort,     M::Any,       false, P::None,          T::Finish,             StatusAborted,              S::Idle},
  {kAnyActive,           E::LinkError, M::Any,       false, P::None,          T::Finish,             StatusSerialError,          S::Idle},
};
// clang-format on

// The row for `event` in `state`, or nullptr when the event is ignored there.
constexpr const Transition* Find(ProtocolState state, Event event, bool timed) {
  for (const Transition& row : kTransitions) {
    const bool state_matches =
        row.from == state || (row.from == kAnyActive && state != ProtocolState::Idle);
    const bool mode_matches = row.mode == Mode::Any || (row.mode == Mode::Timed) == timed;
    if (state_matches && row.event == event && mode_matches) return &row;
  }
  return nullptr;
}

}  // namespace kld58::transitions
