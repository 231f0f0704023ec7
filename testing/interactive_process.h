// A program a test talks with while it runs: waiting for a line of its
// output, typing into its standard input. Started by base's process runner,
// so it runs exactly as the programs start it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/process_runner.h"

namespace testkit {

struct InteractiveOptions : base::ProcessOptions {
  // Standard input stays open for WriteInput until CloseInput: a terminal
  // nobody types into yet. Without it, input_mode says what the child reads.
  bool typed_input = false;
};

class InteractiveProcess : public base::Process {
 public:
  explicit InteractiveProcess(const std::vector<std::string>& argv,
                              const InteractiveOptions& options = {});

  // Standard input (InteractiveOptions::typed_input): queued and written as
  // the child reads; ignored once closed.
  void WriteInput(const std::string& text) { SendInput(text); }
  void CloseInput() { EndInput(); }

  // Waits until the captured output holds the whole line `line` (true), or
  // `limit` passed or the output ended without it (false).
  bool WaitForLine(const std::string& line, std::chrono::milliseconds limit);
  // The first line of output, once there; "" when none came within `limit`.
  std::string FirstLine(std::chrono::milliseconds limit);
  // The lines of the output captured so far.
  std::vector<std::string> out_lines() const;
};

}  // namespace testkit
