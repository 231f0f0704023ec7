#pragma once

// Delivers the results of work off the GUI thread to the GUI thread: a
// worker posts a callable, and it runs on the thread of the receiving
// QObject (for a widget, the GUI thread). PostAndWait also waits until it
// has run, for a worker that must not run ahead of what the user sees.
//
// Work that is event-driven (sockets, timers, child output) needs no
// thread at all: it runs on the GUI thread through QSocketNotifier, QTimer
// or QProcess.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

namespace base {

class GuiBridge {
 public:
  // `receiver` must outlive the bridge or be closed after it (see Close).
  explicit GuiBridge(QObject* receiver);
  // Closes the bridge.
  ~GuiBridge();

  GuiBridge(const GuiBridge&) = delete;
  GuiBridge& operator=(const GuiBridge&) = delete;

  // Queues `call` for the receiver's thread and returns at once. Dropped when
  // the bridge is closed before it runs.
  void Post(std::function<void()> call);

  // Queues `call` and returns once it has run, or once the bridge is closed
  // (it is then dropped). On the receiver's own thread it runs at once, so
  // the GUI thread never waits for itself.
  void PostAndWait(std::function<void()> call);

  // Releases every waiting worker and drops every call not yet run, and all
  // later ones. Call on the receiver's thread before the receiver or the
  // things its calls touch go away, and before joining a worker that may be
  // waiting here.
  void Close();

 private:
  struct State;
  // Queues `call`; returns its ticket, or 0 when the bridge is closed.
  std::uint64_t Queue(std::function<void()> call);

  QObject* receiver_;
  std::shared_ptr<State> state_;
};

}  // namespace base
