// The simulator as a program: its options, and how it treats the line when
// the downloader closes it or the drive is told to hang up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "downloader/sim/sim_options.h"
#include "testing/interactive_process.h"

namespace kld58 {
namespace {

using namespace std::chrono_literals;

// A number left out takes the default (8000 ms, or the first command), but a colon with nothing
// after it is an error. Zero is refused because commands count from 1, and 99999999999 because it
// does not fit a 32-bit int. "idle" is refused although ProtocolState has kIdle.
TEST(SimOptionsTest, FaultSpecifications) {
  using K = DriveFault::Kind;
  struct Case {
    K kind;
    const char* text;
    bool ok;
    ProtocolState state;
    int number;  // late_ms or nth
    const char* error;
  };
  const Case cases[] = {
      {K::kSilent, "sync", true, ProtocolState::kSync, 0, ""},
      {K::kLateAnswer, "erase", true, ProtocolState::kErase, 8000, ""},
      {K::kLateAnswer, "erase:3000", true, ProtocolState::kErase, 3000, ""},
      {K::kDropLine, "application-record:5", true, ProtocolState::kApplicationRecord, 5, ""},
      {K::kDropLine, "boot-data", true, ProtocolState::kBootData, 1, ""},
      {K::kSilent,
       "nowhere",
       false,
       {},
       0,
       "'nowhere' is not a state (sync, boot-data, boot-end, loader-record, loader-start, "
       "clear-offsets, erase, application-record, verify)"},
      {K::kSilent,
       "idle",
       false,
       {},
       0,
       "'idle' is not a state (sync, boot-data, boot-end, loader-record, loader-start, "
       "clear-offsets, erase, application-record, verify)"},
      {K::kWrongAnswer, "verify:2", false, {}, 0, "'verify:2' takes no number"},
      {K::kLateAnswer, "erase:", false, {}, 0, "'' in 'erase:' is not a positive whole number"},
      {K::kLateAnswer,
       "erase:1x",
       false,
       {},
       0,
       "'1x' in 'erase:1x' is not a positive whole number"},
      {K::kDropLine, "sync:0", false, {}, 0, "'0' in 'sync:0' is not a positive whole number"},
      {K::kDropLine,
       "sync:99999999999",
       false,
       {},
       0,
       "'99999999999' in 'sync:99999999999' is not a positive whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DriveFault fault;
    const base::Result parsed = ParseDriveFault(c.kind, c.text, &fault);
    ASSERT_EQ(parsed.ok, c.ok);
    EXPECT_EQ(parsed.Message(), c.error);
    // After a refused text the table's state and number are only fillers, so the fault is not
    // looked at.
    if (!c.ok) continue;
    EXPECT_EQ(fault.kind, c.kind);
    EXPECT_EQ(fault.state, c.state);
    if (c.kind == K::kLateAnswer) {
      EXPECT_EQ(fault.late_ms, c.number);
    } else if (c.kind == K::kDropLine) {
      EXPECT_EQ(fault.nth, c.number);
    }
  }
}

// kld58-sim with `args`; its first line names the device it offers.
std::vector<std::string> Sim(std::vector<std::string> args) {
  args.insert(args.begin(), KLD58_SIM_PATH);
  return args;
}

// Returns -2 when nothing happened within `ms` or poll failed, which keeps that apart from read's
// own 0 (end of file) and -1 (error). The descriptor is blocking, so a read without the poll could
// hang the test. A hang-up also ends the poll early.
ssize_t ReadWithin(int fd, void* buffer, std::size_t size, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return -2;
  return ::read(fd, buffer, size);
}

// Raw mode matters because a terminal in line mode would hold back a lone 0xC5 until a newline
// came, and echo would send the drive's answers back to it. O_NOCTTY keeps the device from
// becoming the test's controlling terminal. The caller closes the descriptor; a failed open gives
// -1.
int OpenRaw(const std::string& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  termios settings{};
  if (fd >= 0 && ::tcgetattr(fd, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
  }
  return fd;
}

// Sends the synchronisation byte; returns the answer, or -1 for none in 5 s.
int Sync(int fd) {
  // The boot end byte is 0x00 as well, so the same call made after 960 boot bytes is answered with
  // '!' instead of 0xC5.
  const std::uint8_t sync = 0x00;
  if (::write(fd, &sync, 1) != 1) return -1;
  std::uint8_t answer = 0;
  return ReadWithin(fd, &answer, 1, 5000) == 1 ? answer : -1;
}

TEST(SimProgramTest, ReopenedPortMeetsAPowerCycledDrive) {
  testkit::InteractiveProcess sim(Sim({}));
  const std::string device = sim.FirstLine(5s);
  ASSERT_FALSE(device.empty());
  int fd = OpenRaw(device);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Sync(fd), 0xC5);
  // These 100 bytes and the 860 sent later make up the 960-byte boot image. Had the second
  // program's close reset the drive, the first 100 would be forgotten and no '!' would follow.
  const std::vector<std::uint8_t> some(100, 0x11);
  ASSERT_EQ(::write(fd, some.data(), some.size()), 100);
  // A second program opening and closing the port (to find it busy) does
  // not end the download on the first one's handle.
  const int second = OpenRaw(device);
  ASSERT_GE(second, 0);
  ::close(second);
  ::usleep(100000);
  // The pause before this gives the simulator time to act on the close; without it, a wrong reset
  // could come too late to be noticed.
  const std::vector<std::uint8_t> rest(860, 0x11);
  ASSERT_EQ(::write(fd, rest.data(), rest.size()), 860);
  EXPECT_EQ(Sync(fd), '!');  // the end-of-boot byte
  // Closed mid-download as after an abort: the next download meets a
  // power-cycled drive.
  ::close(fd);
  ::usleep(100000);
  // The drive was past the boot image when the port closed, where 0x00 is no longer a sync byte,
  // so 0xC5 can only come from a reset drive.
  fd = OpenRaw(device);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Sync(fd), 0xC5);
  ::close(fd);
}

// Without a number the drop falls on the first sync command. The simulator ends even without
// --once, since a dropped line stops its loop, and with 1 because no download finished.
TEST(SimProgramTest, DroppedLineHangsUpAndEndsTheSimulator) {
  testkit::InteractiveProcess sim(Sim({"--drop-in", "sync"}));
  const std::string device = sim.FirstLine(5s);
  const int fd = OpenRaw(device);
  ASSERT_GE(fd, 0);
  // The hang-up wakes the poll and the read then yields no byte, so -1 comes without the full 5 s
  // wait.
  EXPECT_EQ(Sync(fd), -1);
  EXPECT_EQ(sim.Wait(5s).exit_code, 1);
  // Comparing all of standard error also shows that no failed check was reported.
  EXPECT_EQ(sim.err(), "kld58-sim: dropping the line\n");
  std::uint8_t byte;
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  // poll reports POLLHUP and POLLERR even though only POLLIN was asked for.
  EXPECT_NE(p.revents & (POLLHUP | POLLERR), 0);
  EXPECT_LE(::read(fd, &byte, 1), 0);
  ::close(fd);
}

// One case each for parsing a fault, loading the boot file and opening the line. All three fail
// before the device name is printed, so the test waits for the exit and does not ask for a first
// line.
TEST(SimProgramTest, BadOptionsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--late-answer", "erase:soon"},
       "kld58-sim: 'soon' in 'erase:soon' is not a positive whole number\n"},
      {{"--expect-boot", "/nonexistent/boot.sre"},
       "kld58-sim: /nonexistent/boot.sre: No such file or directory\n"},
      {{"--device", "/nonexistent/tty"},
       "kld58-sim: /nonexistent/tty: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    testkit::InteractiveProcess sim(Sim(c.args));
    const base::ProcessResult run = sim.Wait(5s);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.error);
  }
}

}  // namespace
}  // namespace kld58
