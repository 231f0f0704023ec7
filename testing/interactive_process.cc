/*
 * Adds line-wise waiting to the base process: each wait hands a condition on the captured output
 * to WaitForOutput, then examines the text it returns.
 */
#include "testing/interactive_process.h"

#include "testing/programs.h"

namespace testkit {

InteractiveProcess::InteractiveProcess(const std::vector<std::string>& argv,
                                       const InteractiveOptions& options)
    : base::Process(argv, options, options.typed_input) {}

bool InteractiveProcess::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
  // The line ends on both sides demand a whole line: "got" is not found in "ready\ngot one\n". The
  // one put before the output lets its first line match too.
  const std::string wanted = "\n" + line + "\n";
  auto found = [&](const std::string& out) {
    return ("\n" + out).find(wanted) != std::string::npos;
  };
  return found(WaitForOutput(found, limit));
}

std::string InteractiveProcess::FirstLine(std::chrono::milliseconds limit) {
  auto has_line = [](const std::string& out) { return out.find('\n') != std::string::npos; };
  const std::string out = WaitForOutput(has_line, limit);
  const std::size_t end = out.find('\n');
  return end == std::string::npos ? std::string() : out.substr(0, end);
}

std::vector<std::string> InteractiveProcess::out_lines() const { return Lines(out()); }

}  // namespace testkit
