// The command line tool kld58-download: the dialog's download for scripts and
// tests, on the same session, link and protocol.
//
//   kld58-download --port DEV [--baud 9600|19200|38400|57600|115200]
//                  [--adapter 0|1] --boot FILE --loader FILE --firmware FILE
//                  [--yes] [--trace] [--stats]
//
// Standard output carries the power prompt and the status lines, "All done"
// last; a failure goes to standard error as its status text (or headline),
// followed by "kld58-download: " and what and where when there is more to
// say. On a terminal each phase is one line that shows its progress.
//
// Every file is read and checked completely before the port is opened: a bad
// one ends the tool with its file error status ("Error in Application
// file.") and "kld58-download: file:line: reason", and nothing is sent.
//
// Exit codes: 0 after "All done"; 1 after any other final status (a bad file
// found before sending included), a port that cannot be opened or
// configured, or a declined prompt; 2 for usage errors and files that cannot
// be opened; 130 after Ctrl-C (the link is aborted first).
#pragma once

namespace kld58 {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

int RunDownloadTool(int argc, char** argv);

}  // namespace kld58
