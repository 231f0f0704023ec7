// kld58-sim: a KLD58 drive on a serial line, for tests and demonstrations.
//
//   kld58-sim [--device PATH] [--baud N] [--once] [--expect-boot FILE]
//             [--silent-in STATE] [--wrong-answer STATE] [--late-answer STATE[:ms]]
//             [--drop-in STATE[:n]]
//
// Without --device it makes a pseudo-terminal and prints the device to open
// on the first line of standard output. It answers as DriveModel does; with
// --baud every byte takes its wire time (10 bits) in both directions, so a
// download through it lasts as long as over a real line at that rate.
//
// The downloader may close and reopen the line: the simulator keeps its own
// handle on the terminal so the line survives, and takes a close after a
// download began as the user power-cycling the drive. It ends after one
// download with --once (the verify answer given and the port closed, or the
// line dropped), when a given device closes, or on SIGINT/SIGTERM.
// Exit code: 0 when the last download finished with every check passed, 1
// when it did not, 2 for bad options or a line that cannot be set up.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/tool_command_line.h"
#include "downloader/sim/drive_simulator.h"
#include "downloader/sim/sim_options.h"
#include "downloader/srecord_reader.h"

int main(int argc, char** argv) {
  using namespace kld58;
  CLI::App app{
      "A KLD58 drive on a serial line, for tests and demonstrations. Without --device it makes "
      "a pseudo-terminal and prints the device to open on the first line of standard output."};
  std::string device, expect_boot;
  int baud = 0;
  bool once = false;
  std::vector<std::string> silent, wrong, late, drop;
  app.add_option("--device", device, "Use this serial device instead of a new pseudo-terminal")
      ->type_name("PATH");
  app.add_option("--baud", baud,
                 "Take the wire time of this rate for every byte (10 bits); default: as fast as "
                 "the pseudo-terminal goes")
      ->type_name("RATE")
      ->check(CLI::PositiveNumber);
  app.add_flag("--once", once, "End after one download");
  app.add_option("--expect-boot", expect_boot, "Boot S-record file the boot image must match")
      ->type_name("FILE");
  app.add_option("--silent-in", silent, "Never answer in STATE")->type_name("STATE");
  app.add_option("--wrong-answer", wrong, "Answer wrongly in STATE")->type_name("STATE");
  app.add_option("--late-answer", late, "Answer late in STATE[:ms] (default 8000 ms)")
      ->type_name("STATE[:ms]");
  app.add_option("--drop-in", drop, "Hang up on the n-th command of STATE[:n] (default 1)")
      ->type_name("STATE[:n]");
  app.footer(
      "STATE: sync, boot-data, boot-end, loader-record, loader-start, clear-offsets, erase,\n"
      "application-record, verify. Each fault option may be given more than once.\n"
      "Exit codes: 0 the last download passed every check; 1 it did not; 2 wrong options or a\n"
      "line that cannot be set up.");
  const std::string name = base::ProgramName(argc > 0 ? argv[0] : "");
  if (const int exit_code = base::ParseToolCommandLine(app, argc, argv, 2); exit_code >= 0)
    return exit_code;

  DriveOptions options;
  const std::pair<DriveFault::Kind, const std::vector<std::string>*> groups[] = {
      {DriveFault::Kind::kSilent, &silent},
      {DriveFault::Kind::kWrongAnswer, &wrong},
      {DriveFault::Kind::kLateAnswer, &late},
      {DriveFault::Kind::kDropLine, &drop}};
  for (const auto& [kind, texts] : groups) {
    for (const std::string& text : *texts) {
      DriveFault fault;
      if (const base::Result parsed = ParseDriveFault(kind, text, &fault); !parsed.ok) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), parsed.Message().c_str());
        return 2;
      }
      options.faults.push_back(fault);
    }
  }
  if (!expect_boot.empty()) {
    DownloadFile file;
    BootImage image;
    if (const base::Result loaded = LoadDownloadFile(expect_boot, &file); !loaded.ok) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), loaded.Message().c_str());
      return 2;
    }
    SRecordReader reader(file);
    if (const base::Result loaded = LoadBootImage(reader, &image); !loaded.ok) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), loaded.Message().c_str());
      return 2;
    }
    options.expected_boot = image;
  }

  UseFineTimerSlack();

  DriveLine line;
  const base::Result opened =
      device.empty() ? line.OpenPseudoTerminal(baud, true) : line.OpenDevice(device, baud);
  if (!opened.ok) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), opened.Message().c_str());
    return 2;
  }
  std::printf("%s\n", line.path().c_str());
  std::fflush(stdout);
  return DriveSimulator(line, std::move(options), {baud, once}).Run();
}
