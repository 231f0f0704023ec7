// Starting other programs: an argument vector handed to the program as it
// is, never through a shell, so blanks, quotes and "$(...)" in arguments stay
// part of the arguments. Every program of the suite starts others this way;
// only a Qt dialog that must not block its event loop uses QProcess
// (docs/dialogs.md). Talking with a child while it runs is for tests and
// lives in the test kit (testing/interactive_process.h), built on this one.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {

struct ProcessState;

// Changes to the inherited environment: a value sets a variable, nullopt
// removes it.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Where the child's standard input comes from.
enum class InputMode {
  kNone,     // an empty input (the null device): a question gets end of input
  kText,     // ProcessOptions::input, then end of input
  kInherit,  // ours
};

// Where the child's standard output and error go.
enum class OutputMode {
  kSeparate,  // captured, output and error apart
  kMerged,    // captured together in `out`, in the order written
  kInherit,   // ours: the child writes where we write
};

struct ProcessOptions {
  EnvironmentChanges environment;
  std::string working_folder;  // empty: ours
  InputMode input_mode = InputMode::kNone;
  std::string input;  // for InputMode::kText
  OutputMode output_mode = OutputMode::kSeparate;
  // The child (with every program it started) is ended when it runs longer;
  // zero waits without limit.
  std::chrono::milliseconds time_limit{0};
  // A group of its own lets the child be ended together with its children.
  // A program sharing our terminal should stay in our group instead, so that
  // it may read from the terminal and Ctrl+C reaches it.
  bool own_process_group = true;
};

// How a program ended.
struct ProcessResult {
  bool started = false;
  bool exited = false;     // ended by itself with `exit_code`
  bool timed_out = false;  // ended by us after the time limit
  int signal = 0;          // the signal that ended it, else 0
  // The exit code; 128 + the signal for a program ended by a signal (as a
  // shell reports it); -1 when it did not start or ran out of time.
  int exit_code = -1;
  std::string out, err;  // captured output
  // Why it did not end by itself: "<program>: cannot start: <reason>",
  // "<program>: ended by signal <n>", "<program>: still running after <n> ms".
  std::string error;
};

// A running program. Ending the handle ends the program and its group.
class Process {
 public:
  // Starts argv[0] (a path, not looked up in PATH) with argv[1..].
  Process(const std::vector<std::string>& argv, const ProcessOptions& options = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const;
  // Why it did not start ("" when it did).
  std::string start_error() const;

  // As if Ctrl+C was pressed on its terminal.
  void Interrupt();
  // Asks it to end (a signal it may handle).
  void Terminate();
  // Ends it and every program in its group at once.
  void Kill();

  // Waits for its end and the end of its output. Still running after
  // `limit` (zero: no limit), it is killed with its group and the result
  // says timed_out. Waiting again returns the same result.
  ProcessResult Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(0));

  // The output captured so far.
  std::string out() const;
  std::string err() const;

 protected:
  // For a caller that talks with the child while it runs. With `open_input`
  // the child's standard input is a pipe that stays open for SendInput until
  // EndInput (or Wait); ProcessOptions::input_mode is then not used.
  Process(const std::vector<std::string>& argv, const ProcessOptions& options, bool open_input);
  // Queued and written as the child reads; dropped once the input is ended.
  void SendInput(const std::string& text);
  void EndInput();
  // Waits until `done` holds for the output captured so far, the output
  // ended, or `limit` passed; returns the output captured by then.
  std::string WaitForOutput(const std::function<bool(const std::string& out)>& done,
                            std::chrono::milliseconds limit);

 private:
  struct State;
  // The part of each system's State that is the same on all (base/process_state.h).
  ProcessState& shared() const;
  std::unique_ptr<State> state_;
};

// Runs a program to its end under `options` (time limit included).
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace base
