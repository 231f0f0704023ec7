// kld58-download against the drive simulator kld58-sim over a
// pseudo-terminal: real processes, real serial line settings, real signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "downloader/sim/srecord_writer.h"
#include "testing/interactive_process.h"
#include "testing/scratch_dir.h"

namespace kld58 {
namespace {

// Standard input stays open until the test closes it: a terminal nobody
// types into yet.
const testkit::InteractiveOptions kTyped = [] {
  testkit::InteractiveOptions options;
  options.typed_input = true;
  return options;
}();

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTool = KLD58_DOWNLOAD_PATH;
const std::string kSimulator = KLD58_SIM_PATH;

// The lines of `text`, without their line ends (a terminal's "\r\n"
// included).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A line feed at the end adds no empty line, because start then equals the size: "a\n" gives one
  // line and "a\n\n" gives "a" and "". A last piece without a line feed is still returned.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Only the one carriage return at the line's end goes. Those inside the line stay, as
    // StandingLines needs them to find where the terminal line was rewritten.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Repeatable test data: the cast wraps at 256, so with seed 1 the bytes run 1, 14, 27 and reach 5
// at index 20 (20 * 13 + 1 = 261). The small seeds used here differ, so two images with different
// seeds differ at every shared index.
std::vector<std::uint8_t> Pattern(std::size_t size, int seed) {
  std::vector<std::uint8_t> data(size);
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 13 + seed);
  return data;
}

// The status lines of a download that went all the way, after the prompt.
const std::vector<std::string> kCompleteRun = {
    "Power OFF the drive, Close S0 jumper on R-KLD58 board, then power ON the drive",
    "Synchronizing with the drive...",
    "Sending Boot file...",
    "Syncronizing again...",
    "Sending Loader file...",
    "Starting Loader...",
    "Clearing FLASH offsets...",
    "Erasing FLASH...",
    "Sending Application file...",
    "Checking FLASH...",
    "All done",
};

class DownloadToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 200 bytes end at 0xFB07, well inside the boot area 0xFA40-0xFDFE that the tool enforces.
    // A larger pattern or another address has to stay within it, or every test using the good
    // files fails before the port is opened.
    boot_ = Write("boot.sre", FormatSRecordFile(0xFA40, Pattern(200, 1), 16));
    loader_ = Write("loader.sre", FormatSRecordFile(0x1000, Pattern(600, 2), 32));
    firmware_ = Write("firmware.sre", FormatSRecordFile(0x30000, Pattern(3000, 3), 32));
  }
  std::string Write(const std::string& name, const std::string& text) {
    return dir_.Write(name, text);
  }

  // Starts the simulator with `options`; returns the device it offers.
  std::string StartSimulator(std::vector<std::string> options) {
    options.insert(options.begin(), kSimulator);
    simulator_ = std::make_unique<testkit::InteractiveProcess>(options);
    return simulator_->FirstLine(10s);
  }

  // The tool's arguments with the good files; a file option in `extra`
  // replaces the good file.
  std::vector<std::string> ToolArgs(const std::string& port, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {kTool, "--port", port};
    // The pairs hold copies, so assigning to `file` below replaces the argument for this call only
    // and leaves boot_, loader_ and firmware_ as SetUp made them.
    for (auto [option, file] : {std::pair{"--boot", boot_}, std::pair{"--loader", loader_},
                                std::pair{"--firmware", firmware_}}) {
      // The bound keeps extra[i + 1] in range and lets an empty `extra` through. An option that
      // stands last without a value is not taken as a replacement and is passed on as it is.
      for (std::size_t i = 0; i + 1 < extra.size(); ++i) {
        if (extra[i] == option) {
          file = extra[i + 1];
          // The pair is removed so that the option is not given to the tool twice. With {"--yes",
          // "--boot", bad} the match is at 1, `bad` goes out as the boot file and {"--yes"} is
          // left for the end. The loop must stop here, as the erase has shifted the elements.
          extra.erase(extra.begin() + static_cast<long>(i),
                      extra.begin() + static_cast<long>(i) + 2);
          break;
        }
      }
      args.insert(args.end(), {option, file});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  testkit::ScratchDir dir_;
  std::string boot_, loader_, firmware_;
  std::unique_ptr<testkit::InteractiveProcess> simulator_;
};

TEST_F(DownloadToolTest, CompleteDownloadInBothAdapterModes) {
  for (const char* adapter : {"0", "1"}) {
    SCOPED_TRACE(adapter);
    const std::string device = StartSimulator({"--once", "--expect-boot", boot_});
    ASSERT_FALSE(device.empty());
    testkit::InteractiveProcess tool(ToolArgs(device, {"--adapter", adapter, "--baud", "115200", "--yes"}),
                          kTyped);
    EXPECT_EQ(tool.Wait(60s).exit_code, 0) << tool.err();
    EXPECT_EQ(tool.out_lines(), kCompleteRun);
    EXPECT_EQ(simulator_->Wait(20s).exit_code, 0) << simulator_->err();
  }
}

// What a terminal shows of `output`: each line as the last rewrite left it.
std::vector<std::string> StandingLines(const std::string& output) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(output)) {
    // The sequence is four characters long (carriage return, escape, '[', 'K'), hence the + 4
    // below. Of "\r\033[KA 10 %\r\033[KA 100 %" only "A 100 %" is left; a line that was never
    // rewritten, such as the power prompt, is taken whole.
    const std::size_t rewrite = line.rfind("\r\033[K");
    lines.push_back(rewrite == std::string::npos ? line : line.substr(rewrite + 4));
  }
  return lines;
}

// `argv` as one command for the shell of script(1), which runs it on a
// pseudo-terminal of its own.
std::string ShellCommand(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& arg : argv) {
    // Every argument gets its own quotes, so an empty one arrives as '' and is not lost.
    command += command.empty() ? "'" : " '";
    // Inside single quotes the shell takes everything literally except the quote itself, so that
    // one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
  }
  return command;
}

// Bytes a phase puts on the line for `data` bytes in records of `record`.
std::string PhaseTotal(std::size_t data, std::size_t record) {
  // The record count is rounded up, and each record adds seven bytes around its data: six before
  // and one after, as the packets in SampleRecordPacketsOnTheWire show. For 600 bytes in records
  // of 32 that is 600 + 19 * 7 = 733; for 3000 bytes it is 3000 + 94 * 7 = 3658.
  const std::size_t total = data + (data + record - 1) / record * 7;
  return std::to_string(total) + "/" + std::to_string(total) + " bytes  100 %";
}

// On a terminal every phase stays on screen with its figures, the sending
// phases at 100 %, and the erase counts down while the drive takes its time;
// in a pipe the same status lines come without any of that.
TEST_F(DownloadToolTest, ProgressOnlyOnATerminal) {
  const struct {
    const char* name;
    bool terminal;
  } cases[] = {{"terminal", true}, {"pipe", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string device = StartSimulator({"--once", "--late-answer", "erase:2500"});
    ASSERT_FALSE(device.empty());
    const std::vector<std::string> args = ToolArgs(device, {"--yes"});
    std::unique_ptr<testkit::InteractiveProcess> tool;
    if (c.terminal)
      tool = std::make_unique<testkit::InteractiveProcess>(
          std::vector<std::string>{"/usr/bin/script", "-qefc", ShellCommand(args), "/dev/null"},
          kTyped);
    else
      tool = std::make_unique<testkit::InteractiveProcess>(args, kTyped);
    EXPECT_EQ(tool->Wait(60s).exit_code, 0) << tool->out() << tool->err();
    const std::string out = tool->out();
    if (!c.terminal) {
      EXPECT_EQ(tool->out_lines(), kCompleteRun);
      EXPECT_EQ(out.find_first_of("\r\033"), std::string::npos);
      continue;
    }
    const std::vector<std::string> lines = StandingLines(out);
    ASSERT_EQ(lines.size(), kCompleteRun.size()) << out;
    const std::map<std::string, std::string> figures = {
        {"Sending Boot file...", "960/960 bytes  100 %"},
        {"Sending Loader file...", PhaseTotal(600, 32)},
        {"Sending Application file...", PhaseTotal(3000, 32)},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind(kCompleteRun[i], 0), 0u) << lines[i];
      if (const auto f = figures.find(kCompleteRun[i]); f != figures.end()) {
        EXPECT_EQ(lines[i].rfind(f->first + "  " + f->second, 0), 0u) << lines[i];
      }
    }
    EXPECT_NE(out.find("Erasing FLASH...  waiting for the drive, 0:4"), std::string::npos) << out;
  }
}

TEST_F(DownloadToolTest, PromptWaitsForEnter) {
  const std::string device = StartSimulator({"--once"});
  testkit::InteractiveProcess tool(ToolArgs(device), kTyped);
  ASSERT_TRUE(tool.WaitForLine(kCompleteRun[0], 10s));
  EXPECT_FALSE(tool.WaitForLine("Synchronizing with the drive...", 300ms));
  tool.WriteInput("\n");
  EXPECT_EQ(tool.Wait(60s).exit_code, 0) << tool.err();
  EXPECT_EQ(tool.out_lines().back(), "All done");
}

TEST_F(DownloadToolTest, EndOfInputAtThePromptSendsNothing) {
  const std::string device = StartSimulator({});
  testkit::InteractiveProcess tool(ToolArgs(device), kTyped);
  tool.CloseInput();
  EXPECT_EQ(tool.Wait(10s).exit_code, 1);
  EXPECT_EQ(tool.out_lines(),
            (std::vector<std::string>{
                kCompleteRun[0], "Press Enter when the drive is on again, or Ctrl-C to stop."}));
  EXPECT_EQ(tool.err(), "kld58-download: no answer to the power prompt; nothing sent\n");
}

struct FailureCase {
  const char* name;
  std::vector<std::string> simulator;
  std::vector<std::string> tool;
  const char* last_line;
  const char* reason = nullptr;  // the line below it, when the case pins it down
};

// Each failure of the download ends with exit code 1 and its status text on
// standard error, with what and where after it when there is more to say;
// standard output keeps the status lines of the phases that went before. The
// drive's misbehaviour comes from the simulator.
TEST_F(DownloadToolTest, FailuresEndWithTheirStatus) {
  const std::string bad_checksum = Write("bad.sre", "S1060100123456FF\n");
  const std::string s7_record = Write("s7.sre", FormatSRecord('7', 0, {}) + "\n");
  const std::string outside_boot =
      Write("outside.sre", FormatSRecordFile(0xFDF0, Pattern(16, 9), 16));
  const std::string empty = Write("empty.sre", "");
  const std::string binary = Write("binary.sre", std::string("\x7f"
                                                             "ELF\x02\x01\x01\0\0\0",
                                                             10));
  const std::string after_checksum = Write("after.sre", "S10601001234565CX\n");
  const FailureCase cases[] = {
      {"no answer to sync", {"--silent-in", "sync"}, {}, "Timeout error."},
      // A wrong answer is the bitwise inverse of the right one.
      {"wrong sync answer",
       {"--wrong-answer", "sync"},
       {},
       "Serial line error",
       "the drive answered 0x3A (':') in sync where 0xC5 was expected"},
      {"wrong end-of-boot answer",
       {"--wrong-answer", "boot-end"},
       {},
       "Serial line error",
       "the drive answered 0xDE in boot-end where 0x21 ('!') was expected"},
      {"clear offsets refused",
       {"--wrong-answer", "clear-offsets"},
       {},
       "Failed clearing FLASH offsets.",
       "the drive answered 0xAD in clear-offsets where 0x52 ('R') was expected"},
      {"erase refused",
       {"--wrong-answer", "erase"},
       {},
       "Failed erasing FLASH.",
       "the drive answered 0xAF in erase where 0x50 ('P') was expected"},
      {"wrong flash check", {"--wrong-answer", "verify"}, {}, "Failed checking FLASH"},
      {"silent during the firmware", {"--silent-in", "application-record"}, {}, "Timeout error."},
      {"drive vanishes mid-download",
       {"--drop-in", "application-record:20"},
       {},
       "Serial line error"},
      {"boot record outside the window", {}, {"--boot", outside_boot}, "Error reading boot file"},
      {"binary boot file", {}, {"--boot", binary}, "Error reading boot file"},
      {"loader checksum", {}, {"--loader", bad_checksum}, "Error in Loader file."},
      {"loader S7 record", {}, {"--loader", s7_record}, "Error in Loader file."},
      {"firmware character after the checksum",
       {},
       {"--firmware", after_checksum},
       "Error in Application file."},
      {"empty firmware", {}, {"--firmware", empty}, "Error in Application file."},
      {"binary firmware", {}, {"--firmware", binary}, "Error in Application file."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string device = StartSimulator(c.simulator);
    ASSERT_FALSE(device.empty());
    std::vector<std::string> extra = {"--yes"};
    extra.insert(extra.end(), c.tool.begin(), c.tool.end());
    testkit::InteractiveProcess tool(ToolArgs(device, extra), kTyped);
    EXPECT_EQ(tool.Wait(30s).exit_code, 1) << tool.out() << tool.err();
    const std::vector<std::string> errors = Lines(tool.err());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], c.last_line) << tool.err();
    if (c.reason) {
      ASSERT_GE(errors.size(), 2u) << tool.err();
      EXPECT_EQ(errors[1], std::string("kld58-download: ") + c.reason);
    }
    for (std::size_t i = 1; i < errors.size(); ++i)
      EXPECT_EQ(errors[i].rfind("kld58-download: ", 0), 0u) << errors[i];
    const std::vector<std::string> out = tool.out_lines();
    EXPECT_EQ(std::count(out.begin(), out.end(), c.last_line), 0);
    simulator_.reset();
  }
}

// A bad file is found before the first byte goes to the port, so the drive
// keeps its flash. The simulator runs with --once: had the tool sent even
// the synchronisation byte, the simulator would have ended when the tool
// closed the port, and the good download after it could not finish on it.
TEST_F(DownloadToolTest, BadFilesSendNothing) {
  struct Case {
    const char* name;
    const char* option;
    std::string text;
    const char* status;
    std::string where;  // after "PATH:"
  };
  const std::string good_record = "S10601001234565C\n";
  const std::string long_firmware = FormatSRecordFile(0x30000, Pattern(3000, 3), 32);
  const std::string binary(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0",
      10);
  const Case cases[] = {
      {"firmware checksum", "--firmware", long_firmware + "S10601001234565D\n",
       "Error in Application file.",
       std::to_string(std::count(long_firmware.begin(), long_firmware.end(), '\n') + 1) +
           ": checksum mismatch"},
      {"firmware non-hex digit", "--firmware", good_record + "S10601001G34565C\n",
       "Error in Application file.", "2:10: 'G' is not a hexadecimal digit"},
      {"empty firmware", "--firmware", "", "Error in Application file.", "1: no data records"},
      {"firmware without data records", "--firmware", "S00600004844521B\nS9030000FC\n",
       "Error in Application file.", "3: no data records"},
      {"binary firmware", "--firmware", binary, "Error in Application file.",
       "1: expected 'S' at the start of a record, got 0x7F"},
      {"binary bytes inside the firmware", "--firmware", good_record + "S1060100\x01\x02\n",
       "Error in Application file.", "2:9: 0x01 is not a hexadecimal digit"},
      {"boot record outside the boot area", "--boot", good_record, "Error reading boot file",
       "1: record of 3 bytes at 0x100 is outside the boot area 0xFA40-0xFDFE"},
      {"boot checksum", "--boot", "S1060100123456FF\n", "Error reading boot file",
       "1: checksum mismatch"},
      {"loader checksum", "--loader", good_record + good_record + "S1060100123456FF\n",
       "Error in Loader file.", "3: checksum mismatch"},
      {"loader character after the checksum", "--loader", "S10601001234565CX\n",
       "Error in Loader file.", "1:17: 'X' after the checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string device = StartSimulator({"--once"});
    ASSERT_FALSE(device.empty());
    const std::string bad = Write("bad.sre", c.text);
    testkit::InteractiveProcess tool(ToolArgs(device, {"--yes", c.option, bad}), kTyped);
    EXPECT_EQ(tool.Wait(30s).exit_code, 1) << tool.err();
    // Not even the power prompt: the user is not asked to switch the drive
    // into its boot code for a download that cannot succeed.
    EXPECT_EQ(tool.out(), "");
    EXPECT_EQ(tool.err(),
              std::string(c.status) + "\nkld58-download: " + bad + ":" + c.where + "\n");

    testkit::InteractiveProcess good(ToolArgs(device, {"--yes"}), kTyped);
    EXPECT_EQ(good.Wait(60s).exit_code, 0) << good.err();
    EXPECT_EQ(good.out_lines(), kCompleteRun);
    EXPECT_EQ(simulator_->Wait(20s).exit_code, 0) << simulator_->err();
    simulator_.reset();
  }
}

// Records as long as the count byte allows go through to the drive.
TEST_F(DownloadToolTest, LongestRecordsReachTheDrive) {
  const std::string device = StartSimulator({"--once"});
  ASSERT_FALSE(device.empty());
  const std::string loader =
      Write("long_loader.sre", FormatSRecordFile(0x1000, Pattern(600, 2), 252));
  const std::string firmware =
      Write("long_firmware.sre", FormatSRecordFile(0x30000, Pattern(3000, 3), 251));
  testkit::InteractiveProcess tool(ToolArgs(device, {"--yes", "--loader", loader, "--firmware", firmware}),
                        kTyped);
  EXPECT_EQ(tool.Wait(60s).exit_code, 0) << tool.err();
  EXPECT_EQ(tool.out_lines(), kCompleteRun);
  EXPECT_EQ(simulator_->Wait(20s).exit_code, 0) << simulator_->err();
}

TEST_F(DownloadToolTest, NoStartLoaderAnswerGoesOnAfterTheCountdown) {
  const std::string device = StartSimulator({"--once", "--silent-in", "loader-start"});
  testkit::InteractiveProcess tool(ToolArgs(device, {"--yes"}), kTyped);
  EXPECT_EQ(tool.Wait(30s).exit_code, 0) << tool.err();
  EXPECT_EQ(tool.out_lines(), kCompleteRun);
}

TEST_F(DownloadToolTest, CtrlCAbortsTheLinkFirst) {
  const std::string device = StartSimulator({"--silent-in", "erase"});
  testkit::InteractiveProcess tool(ToolArgs(device, {"--yes"}), kTyped);
  ASSERT_TRUE(tool.WaitForLine("Erasing FLASH...", 20s)) << tool.out() << tool.err();
  tool.Interrupt();
  EXPECT_EQ(tool.Wait(10s).exit_code, 130);
  EXPECT_EQ(tool.err(), "Aborted by user\n");

  // The port was closed: a new download can start on it at once.
  simulator_.reset();
  const std::string again = StartSimulator({"--once"});
  testkit::InteractiveProcess next(ToolArgs(again, {"--yes"}), kTyped);
  EXPECT_EQ(next.Wait(60s).exit_code, 0) << next.err();
}

TEST_F(DownloadToolTest, CtrlCAtThePromptEndsWithoutSending) {
  const std::string device = StartSimulator({});
  testkit::InteractiveProcess tool(ToolArgs(device), kTyped);
  ASSERT_TRUE(tool.WaitForLine(kCompleteRun[0], 10s));
  tool.Interrupt();
  EXPECT_EQ(tool.Wait(10s).exit_code, 130);
  EXPECT_EQ(tool.err(), "Aborted by user\n");
}

TEST_F(DownloadToolTest, PortErrors) {
  const std::string device = StartSimulator({});
  // The first tool holds the port while its power prompt is open.
  testkit::InteractiveProcess holder(ToolArgs(device), kTyped);
  ASSERT_TRUE(holder.WaitForLine(kCompleteRun[0], 10s));
  testkit::InteractiveProcess busy(ToolArgs(device, {"--yes"}), kTyped);
  EXPECT_EQ(busy.Wait(10s).exit_code, 1);
  // The failure and its reason together, on one stream.
  EXPECT_EQ(busy.out(), "");
  EXPECT_EQ(busy.err(), "Error opening serial line\nkld58-download: " + device +
                            ": port is in use by another program\n");
  holder.CloseInput();
  EXPECT_EQ(holder.Wait(10s).exit_code, 1);

  testkit::InteractiveProcess missing(ToolArgs("/dev/kld58-no-such-port", {"--yes"}), kTyped);
  EXPECT_EQ(missing.Wait(10s).exit_code, 1);
  EXPECT_EQ(missing.out(), "");
  EXPECT_EQ(missing.err(),
            "Error opening serial line\n"
            "kld58-download: /dev/kld58-no-such-port: No such file or directory\n");
}

TEST_F(DownloadToolTest, NewDownloadRightAfterAFailureOnTheSameDrive) {
  // Without --once the simulator takes the closed port as a power cycle.
  const std::string device = StartSimulator({});
  const std::string bad = Write("bad.sre", "S1060100123456FF\n");
  testkit::InteractiveProcess failing(ToolArgs(device, {"--yes", "--firmware", bad}), kTyped);
  EXPECT_EQ(failing.Wait(30s).exit_code, 1);
  EXPECT_EQ(Lines(failing.err()).front(), "Error in Application file.");
  EXPECT_NE(failing.err().find("bad.sre:1:"), std::string::npos) << failing.err();
  testkit::InteractiveProcess next(ToolArgs(device, {"--yes"}), kTyped);
  EXPECT_EQ(next.Wait(60s).exit_code, 0) << next.err();
  EXPECT_EQ(next.out_lines(), kCompleteRun);
}

TEST_F(DownloadToolTest, SampleRecordPacketsOnTheWire) {
  const std::string sample = Write("sample.sre", "S10601001234565C\n");
  const std::string device = StartSimulator({"--once"});
  testkit::InteractiveProcess tool(
      ToolArgs(device, {"--yes", "--trace", "--loader", sample, "--firmware", sample}), kTyped);
  EXPECT_EQ(tool.Wait(30s).exit_code, 0) << tool.err();
  const std::string trace = tool.err();
  for (const char* expected :
       {"] TX 01 00 01 00 03 00 12 34 56 73\n", "] TX 51 00 01 00 03 00 12 34 56 23\n",
        "] TX D2 D5\n", "] RX D5\n", "] RX C5\n", "] TX 10\n", "] TX 52\n", "] TX 50\n"})
    EXPECT_NE(trace.find(expected), std::string::npos) << expected;
}

TEST_F(DownloadToolTest, UsageAndFileErrorsExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{kTool, "--boot", "b", "--loader", "l", "--firmware", "f"},
       "kld58-download: --port is required (see kld58-download --help)\n"},
      // The wrong option is named, not the options its mistake left out.
      {{kTool, "--bogus"}, "kld58-download: unknown option --bogus (see kld58-download --help)\n"},
      {ToolArgs("/dev/null", {"--prot", "x"}),
       "kld58-download: unknown option --prot (see kld58-download --help)\n"},
      {ToolArgs("/dev/null", {"extra"}),
       "kld58-download: unexpected argument extra (see kld58-download --help)\n"},
      {ToolArgs("/dev/null", {"--baud", "1234"}),
       "kld58-download: --baud: 1234 not in {9600,19200,38400,57600,115200} (see kld58-download "
       "--help)\n"},
      {ToolArgs("/dev/null", {"--adapter", "2"}),
       "kld58-download: --adapter: 2 not in {0,1} (see kld58-download --help)\n"},
      {ToolArgs("/dev/null", {"--boot", "/nonexistent/boot.sre"}),
       "Error opening boot file\n"
       "kld58-download: /nonexistent/boot.sre: No such file or directory\n"},
      {ToolArgs("/dev/null", {"--loader", "/nonexistent/l.sre"}),
       "Error opening prog file\nkld58-download: /nonexistent/l.sre: No such file or directory\n"},
      {ToolArgs("/dev/null", {"--firmware", ""}),
       "Error opening KLD58 Firmware file\nkld58-download: no file name given\n"},
  };
  for (const auto& c : cases) {
    testkit::InteractiveProcess tool(c.args, kTyped);
    EXPECT_EQ(tool.Wait(10s).exit_code, 2) << tool.err();
    EXPECT_EQ(tool.out(), "");
    EXPECT_EQ(tool.err(), c.err);
  }
}

// The help of both console programs: on standard output, exit code 0, under
// the program's own name rather than the path it was started by.
TEST(ConsoleProgramsTest, HelpOnStandardOutput) {
  const struct {
    std::string program;
    const char* option;
    std::vector<std::string> says;
  } cases[] = {
      {kTool,
       "--help",
       {"Usage: kld58-download [OPTIONS]", "--port DEVICE", "default 9600",
        "512 KiB of firmware in 32-byte records take 11:23 (minutes:seconds) on the line at 9600",
        "Exit codes: 0 all done"}},
      {kTool, "-h", {"Usage: kld58-download [OPTIONS]"}},
      {kSimulator, "--help", {"Usage: kld58-sim [OPTIONS]", "--silent-in STATE", "Exit codes"}},
      {kSimulator, "-h", {"Usage: kld58-sim [OPTIONS]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.option);
    const base::ProcessResult result = base::RunProcess({c.program, c.option});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    for (const std::string& text : c.says)
      EXPECT_NE(result.out.find(text), std::string::npos) << text;
    EXPECT_EQ(result.out.find(fs::path(c.program).parent_path().string()), std::string::npos);
  }
  const base::ProcessResult wrong = base::RunProcess({kSimulator, "--bogus"});
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "kld58-sim: unknown option --bogus (see kld58-sim --help)\n");
}

}  // namespace
}  // namespace kld58
