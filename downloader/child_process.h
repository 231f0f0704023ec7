// A program started for an end-to-end test: its standard output and error are
// collected by a reader thread, its standard input is a pipe the test may
// write to or close, and the test can wait for a line, signal it and collect
// its exit code.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kld58 {

class ChildProcess {
 public:
  // Starts `argv[0]` with the arguments (no shell). started() is false when
  // it could not be started.
  explicit ChildProcess(const std::vector<std::string>& argv);
  // Kills a child still running and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const;
  void WriteInput(const std::string& text);
  void CloseInput();
  void Signal(int signal_number);

  // Waits until standard output holds a line equal to `line` (true) or the
  // time is up or the output ended without it (false).
  bool WaitForLine(const std::string& line, std::chrono::milliseconds limit);
  // The first line of standard output, once there; empty on a time-out.
  std::string FirstLine(std::chrono::milliseconds limit);

  // Waits for the exit and the end of its output; the exit code, 128 + the
  // signal for a killed child, or -1 on a time-out (the child is then killed).
  int Wait(std::chrono::milliseconds limit);

  std::string out() const;
  std::string err() const;
  std::vector<std::string> out_lines() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kld58
