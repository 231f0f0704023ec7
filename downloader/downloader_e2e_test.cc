// kld58-download against the drive simulator kld58-sim over a
// pseudo-terminal: real processes, real serial line settings, real signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "downloader/srecord_writer.h"
#include "outside/process_runner.h"
#include "testing/scratch_dir.h"

namespace kld58 {
namespace {

// Standard input stays open until the test closes it: a terminal nobody
// types into yet.
const outside::ProcessOptions kTyped = [] {
  outside::ProcessOptions options;
  options.input_mode = outside::InputMode::kPipe;
  return options;
}();

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTool = KLD58_DOWNLOAD_PATH;
const std::string kSimulator = KLD58_SIM_PATH;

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
    simulator_ = std::make_unique<outside::Process>(options);
    return simulator_->FirstLine(10s);
  }

  // The tool's arguments with the good files; a file option in `extra`
  // replaces the good file.
  std::vector<std::string> ToolArgs(const std::string& port, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {kTool, "--port", port};
    for (auto [option, file] : {std::pair{"--boot", boot_}, std::pair{"--loader", loader_},
                                std::pair{"--firmware", firmware_}}) {
      for (std::size_t i = 0; i + 1 < extra.size(); ++i) {
        if (extra[i] == option) {
          file = extra[i + 1];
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
  std::unique_ptr<outside::Process> simulator_;
};

TEST_F(DownloadToolTest, CompleteDownloadInBothAdapterModes) {
  for (const char* adapter : {"0", "1"}) {
    SCOPED_TRACE(adapter);
    const std::string device = StartSimulator({"--once", "--expect-boot", boot_});
    ASSERT_FALSE(device.empty());
    outside::Process tool(ToolArgs(device, {"--adapter", adapter, "--baud", "115200", "--yes"}),
                          kTyped);
    EXPECT_EQ(tool.Wait(60s).exit_code, 0) << tool.err();
    EXPECT_EQ(tool.out_lines(), kCompleteRun);
    EXPECT_EQ(simulator_->Wait(20s).exit_code, 0) << simulator_->err();
  }
}

TEST_F(DownloadToolTest, PromptWaitsForEnter) {
  const std::string device = StartSimulator({"--once"});
  outside::Process tool(ToolArgs(device), kTyped);
  ASSERT_TRUE(tool.WaitForLine(kCompleteRun[0], 10s));
  EXPECT_FALSE(tool.WaitForLine("Synchronizing with the drive...", 300ms));
  tool.WriteInput("\n");
  EXPECT_EQ(tool.Wait(60s).exit_code, 0) << tool.err();
  EXPECT_EQ(tool.out_lines().back(), "All done");
}

TEST_F(DownloadToolTest, EndOfInputAtThePromptSendsNothing) {
  const std::string device = StartSimulator({});
  outside::Process tool(ToolArgs(device), kTyped);
  tool.CloseInput();
  EXPECT_EQ(tool.Wait(10s).exit_code, 1);
  EXPECT_EQ(tool.out_lines(), std::vector<std::string>{kCompleteRun[0]});
}

struct FailureCase {
  const char* name;
  std::vector<std::string> simulator;
  std::vector<std::string> tool;
  const char* last_line;
};

// Each failure of the download ends with its status text as the last line
// and exit code 1; the drive's misbehaviour comes from the simulator.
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
      {"wrong sync answer", {"--wrong-answer", "sync"}, {}, "Serial line error"},
      {"wrong end-of-boot answer", {"--wrong-answer", "boot-end"}, {}, "Serial line error"},
      {"clear offsets refused",
       {"--wrong-answer", "clear-offsets"},
       {},
       "Failed clearing FLASH offsets."},
      {"erase refused", {"--wrong-answer", "erase"}, {}, "Failed erasing FLASH."},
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
    outside::Process tool(ToolArgs(device, extra), kTyped);
    EXPECT_EQ(tool.Wait(30s).exit_code, 1) << tool.out() << tool.err();
    ASSERT_FALSE(tool.out_lines().empty());
    EXPECT_EQ(tool.out_lines().back(), c.last_line) << tool.err();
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
  const std::string binary("\x7f"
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
    outside::Process tool(ToolArgs(device, {"--yes", c.option, bad}), kTyped);
    EXPECT_EQ(tool.Wait(30s).exit_code, 1) << tool.err();
    // Not even the power prompt: the user is not asked to switch the drive
    // into its boot code for a download that cannot succeed.
    EXPECT_EQ(tool.out_lines(), std::vector<std::string>{c.status});
    EXPECT_EQ(tool.err(), bad + ":" + c.where + "\n");

    outside::Process good(ToolArgs(device, {"--yes"}), kTyped);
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
  const std::string loader = Write("long_loader.sre", FormatSRecordFile(0x1000, Pattern(600, 2), 252));
  const std::string firmware =
      Write("long_firmware.sre", FormatSRecordFile(0x30000, Pattern(3000, 3), 251));
  outside::Process tool(ToolArgs(device, {"--yes", "--loader", loader, "--firmware", firmware}),
                        kTyped);
  EXPECT_EQ(tool.Wait(60s).exit_code, 0) << tool.err();
  EXPECT_EQ(tool.out_lines(), kCompleteRun);
  EXPECT_EQ(simulator_->Wait(20s).exit_code, 0) << simulator_->err();
}

TEST_F(DownloadToolTest, NoStartLoaderAnswerGoesOnAfterTheCountdown) {
  const std::string device = StartSimulator({"--once", "--silent-in", "loader-start"});
  outside::Process tool(ToolArgs(device, {"--yes"}), kTyped);
  EXPECT_EQ(tool.Wait(30s).exit_code, 0) << tool.err();
  EXPECT_EQ(tool.out_lines(), kCompleteRun);
}

TEST_F(DownloadToolTest, CtrlCAbortsTheLinkFirst) {
  const std::string device = StartSimulator({"--silent-in", "erase"});
  outside::Process tool(ToolArgs(device, {"--yes"}), kTyped);
  ASSERT_TRUE(tool.WaitForLine("Erasing FLASH...", 20s)) << tool.out() << tool.err();
  tool.Interrupt();
  EXPECT_EQ(tool.Wait(10s).exit_code, 130);
  EXPECT_EQ(tool.out_lines().back(), "Aborted by user");

  // The port was closed: a new download can start on it at once.
  simulator_.reset();
  const std::string again = StartSimulator({"--once"});
  outside::Process next(ToolArgs(again, {"--yes"}), kTyped);
  EXPECT_EQ(next.Wait(60s).exit_code, 0) << next.err();
}

TEST_F(DownloadToolTest, CtrlCAtThePromptEndsWithoutSending) {
  const std::string device = StartSimulator({});
  outside::Process tool(ToolArgs(device), kTyped);
  ASSERT_TRUE(tool.WaitForLine(kCompleteRun[0], 10s));
  tool.Interrupt();
  EXPECT_EQ(tool.Wait(10s).exit_code, 130);
  EXPECT_EQ(tool.out_lines().back(), "Aborted by user");
}

TEST_F(DownloadToolTest, PortErrors) {
  const std::string device = StartSimulator({});
  // The first tool holds the port while its power prompt is open.
  outside::Process holder(ToolArgs(device), kTyped);
  ASSERT_TRUE(holder.WaitForLine(kCompleteRun[0], 10s));
  outside::Process busy(ToolArgs(device, {"--yes"}), kTyped);
  EXPECT_EQ(busy.Wait(10s).exit_code, 1);
  EXPECT_EQ(busy.out_lines(), std::vector<std::string>{"Error opening serial line"});
  EXPECT_EQ(busy.err(), device + ": port is in use by another program\n");
  holder.CloseInput();
  EXPECT_EQ(holder.Wait(10s).exit_code, 1);

  outside::Process missing(ToolArgs("/dev/kld58-no-such-port", {"--yes"}), kTyped);
  EXPECT_EQ(missing.Wait(10s).exit_code, 1);
  EXPECT_EQ(missing.out(), "Error opening serial line\n");
  EXPECT_EQ(missing.err(), "/dev/kld58-no-such-port: No such file or directory\n");
}

TEST_F(DownloadToolTest, NewDownloadRightAfterAFailureOnTheSameDrive) {
  // Without --once the simulator takes the closed port as a power cycle.
  const std::string device = StartSimulator({});
  const std::string bad = Write("bad.sre", "S1060100123456FF\n");
  outside::Process failing(ToolArgs(device, {"--yes", "--firmware", bad}), kTyped);
  EXPECT_EQ(failing.Wait(30s).exit_code, 1);
  EXPECT_EQ(failing.out_lines().back(), "Error in Application file.");
  EXPECT_NE(failing.err().find("bad.sre:1:"), std::string::npos) << failing.err();
  outside::Process next(ToolArgs(device, {"--yes"}), kTyped);
  EXPECT_EQ(next.Wait(60s).exit_code, 0) << next.err();
  EXPECT_EQ(next.out_lines(), kCompleteRun);
}

TEST_F(DownloadToolTest, SampleRecordPacketsOnTheWire) {
  const std::string sample = Write("sample.sre", "S10601001234565C\n");
  const std::string device = StartSimulator({"--once"});
  outside::Process tool(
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
    std::string out;
  } cases[] = {
      {{kTool, "--boot", "b", "--loader", "l", "--firmware", "f"}, ""},
      {ToolArgs("/dev/null", {"--baud", "1234"}), ""},
      {ToolArgs("/dev/null", {"--adapter", "2"}), ""},
      {ToolArgs("/dev/null", {"--boot", "/nonexistent/boot.sre"}), "Error opening boot file\n"},
      {ToolArgs("/dev/null", {"--loader", "/nonexistent/l.sre"}), "Error opening prog file\n"},
      {ToolArgs("/dev/null", {"--firmware", ""}), "Error opening KLD58 Firmware file\n"},
  };
  for (const auto& c : cases) {
    outside::Process tool(c.args, kTyped);
    EXPECT_EQ(tool.Wait(10s).exit_code, 2) << tool.err();
    EXPECT_EQ(tool.out(), c.out);
    EXPECT_FALSE(tool.err().empty());
  }
}

}  // namespace
}  // namespace kld58
