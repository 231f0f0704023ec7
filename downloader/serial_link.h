// The serial link: one worker thread that carries the download protocol over
// an open port. Its event loop waits on the port, on an abort request, on a
// command queue and on the executor's deadlines (countdown, pacing pauses,
// write time-out); it never busy-waits. Every protocol step runs on the
// worker, in ActionExecutor.
//
// Reports reach the observer synchronously on the worker thread, in the order
// the protocol gives them. When a status below zero arrives the link has
// already closed the port and dropped the files, so the observer may start a
// new download at once (a user interface hands the report to its own thread
// with a blocking call and may call Arm from there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/result.h"
#include "downloader/link_observer.h"
#include "downloader/protocol.h"
#include "downloader/serial_port.h"

namespace kld58 {

// Outcome of SerialLink::StartWorker: on failure `what` is the text to show
// and `caption` the message box's caption.
struct WorkerResult : base::Result {
  std::string caption;
};

class SerialLink {
 public:
  explicit SerialLink(LinkObserver& observer);
  // Stops the worker; a download still running ends without a report.
  ~SerialLink();
  SerialLink(const SerialLink&) = delete;
  SerialLink& operator=(const SerialLink&) = delete;

  // Creates the events and the worker thread, once; later calls succeed at
  // once. On failure says why with the message box's caption ("Event create
  // Error", "Error creating event") and may be tried again.
  WorkerResult StartWorker();

  // Hands an open port and the files to the worker and arms the protocol; the
  // countdown runs from here. `baud_rate` paces the check for bytes still on
  // their way out.
  void Arm(SerialPort&& port, DownloadFiles files, int adapter_index, int baud_rate);
  // The user confirmed the power prompt: send the synchronisation byte.
  void Start();
  // The user declined the prompt: close the port and disarm, no report.
  void Cancel();
  // Asks a running download to stop; it reports "Aborted by user". May be
  // called from any thread.
  void RequestAbort();

  // True from Arm until the download ended (or was cancelled).
  bool active() const;
  WireCounters counters() const;

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
  LinkObserver& observer_;
};

}  // namespace kld58
