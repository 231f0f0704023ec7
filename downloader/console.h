// The command line tool's console: standard input as something to wait on,
// and Ctrl-C taken as an event rather than ending the program, so the tool
// can abort the download first.
#pragma once

#include "downloader/event_loop.h"

namespace kld58 {

bool StandardOutputIsTerminal();

// To wait for standard input with WaitForEvents.
NativeHandle StandardInputHandle();
// Reads one character past any buffer (a buffer would hide from the next
// wait what it already holds): 1, 0 at the end of input, -1 on an error.
int ReadStandardInputChar(char* c);

class InterruptEvent {
 public:
  InterruptEvent() = default;
  ~InterruptEvent();
  InterruptEvent(const InterruptEvent&) = delete;
  InterruptEvent& operator=(const InterruptEvent&) = delete;

  // Takes Ctrl-C as an event from now on. Call it before any other thread
  // starts, so that none of them gets the signal itself. False when the
  // system cannot.
  bool Open();
  // Readable after Ctrl-C.
  NativeHandle handle() const { return handle_; }
  // Takes one Ctrl-C.
  void Consume();

 private:
  NativeHandle handle_ = kNoHandle;
};

}  // namespace kld58
