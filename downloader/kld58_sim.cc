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
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "downloader/drive_model.h"
#include "downloader/serial_port_posix.h"
#include "downloader/sim_options.h"
#include "downloader/srecord_reader.h"

namespace kld58 {
namespace {

using Clock = std::chrono::steady_clock;

struct Line {
  int fd = -1;         // the pty master, or the given device
  int own_slave = -1;  // our handle on the pty's terminal side
  int watch = -1;      // inotify: closes of the terminal side
  std::string path;    // what the downloader opens
};

bool MakeRaw(int fd, int baud, std::string* error) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) {
    *error = std::string("cannot read the line settings: ") + std::strerror(errno);
    return false;
  }
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  speed_t speed = B0;
  if (TermiosSpeedForRate(baud, &speed)) {
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
  }
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    *error = std::string("cannot set the line raw: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool OpenPseudoTerminal(int baud, Line* line, std::string* error) {
  line->fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (line->fd < 0 || ::grantpt(line->fd) != 0 || ::unlockpt(line->fd) != 0) {
    *error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  const char* name = ::ptsname(line->fd);
  if (name == nullptr) {
    *error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  line->path = name;
  // Held open for the simulator's whole life: when the downloader closes the
  // port the master then sees no hang-up, and the raw settings stay.
  line->own_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (line->own_slave < 0) {
    *error = line->path + ": " + std::strerror(errno);
    return false;
  }
  if (!MakeRaw(line->own_slave, baud, error)) return false;
  line->watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (line->watch >= 0 &&
      ::inotify_add_watch(line->watch, name, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    ::close(line->watch);
    line->watch = -1;  // then a power cycle comes only with a new sync byte after a download
  }
  return true;
}

bool OpenDevice(const std::string& path, int baud, Line* line, std::string* error) {
  line->path = path;
  line->fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (line->fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  return MakeRaw(line->fd, baud, error);
}

// Follows the opens and closes of the terminal side by other programs;
// true when the last of their handles was closed. A second program that
// opens the port only to find it busy must not end the download running on
// the first one's handle.
bool LastHandleClosed(int watch, int* others_open) {
  if (watch < 0) return false;
  alignas(inotify_event) char buffer[4096];
  bool closed = false;
  ssize_t got;
  while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
    for (char* p = buffer; p < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->mask & IN_OPEN) ++*others_open;
      if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        *others_open = std::max(0, *others_open - 1);
        if (*others_open == 0) closed = true;
      }
      p += sizeof(inotify_event) + event->len;
    }
  }
  return closed;
}

struct Due {
  Clock::time_point at;
  DriveReply reply;
};

class Simulator {
 public:
  Simulator(Line line, DriveOptions options, int baud, bool once)
      : line_(std::move(line)), model_(std::move(options)), once_(once) {
    if (baud > 0) byte_time_ = std::chrono::nanoseconds(10'000'000'000LL / baud);
  }

  int Run() {
    for (;;) {
      const Clock::time_point now = Clock::now();
      SendDue(now);
      if (finished_line_) return ExitCode();
      if (once_ && model_.phase() == ProtocolState::Idle && model_.started() && due_.empty()) {
        // One download is over for the drive, but the downloader may still be
        // waiting out its countdown: end when it closes the port. A given
        // device does not tell, so there the simulator waits a minute, well
        // beyond every countdown.
        if (line_.watch < 0 && linger_until_ == Clock::time_point{})
          linger_until_ = now + std::chrono::seconds(60);
        if (linger_until_ != Clock::time_point{} && now >= linger_until_) return ExitCode();
      }
      Clock::time_point wake = Clock::time_point::max();
      if (!due_.empty()) wake = due_.front().at;
      if (linger_until_ != Clock::time_point{}) wake = std::min(wake, linger_until_);

      pollfd fds[2] = {{line_.fd, POLLIN, 0}, {line_.watch, POLLIN, 0}};
      timespec timeout{};
      timespec* wait = nullptr;
      if (wake != Clock::time_point::max()) {
        const auto left = std::max(Clock::duration::zero(), wake - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        wait = &timeout;
      }
      if (::ppoll(fds, 2, wait, nullptr) < 0) {
        if (errno == EINTR) continue;
        std::fprintf(stderr, "kld58-sim: wait failed: %s\n", std::strerror(errno));
        return 2;
      }
      if (fds[0].revents != 0 && !Receive()) return ExitCode();
      if (fds[1].revents != 0 && LastHandleClosed(line_.watch, &others_open_) && model_.started()) {
        // The downloader closed the port after a download began: that one is
        // over, and the next starts from a freshly powered drive.
        if (once_) return ExitCode();
        model_.PowerCycle();
        due_.clear();
        linger_until_ = {};
      }
    }
  }

 private:
  // False when the line is gone.
  bool Receive() {
    std::uint8_t buffer[4096];
    const ssize_t got = ::read(line_.fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (got <= 0) {
      if (line_.own_slave >= 0) {
        // A pty master with our own slave open never ends; back off briefly
        // rather than spin should the system still report a hang-up.
        ::usleep(10000);
        return true;
      }
      return false;
    }
    const Clock::time_point now = Clock::now();
    // The bytes were written at once, but on a wire the last of them arrives
    // `got` byte times after the first.
    rx_done_ = std::max(rx_done_, now) + byte_time_ * got;
    const std::string error_before = model_.error();
    for (DriveReply& reply : model_.OnBytes(buffer, static_cast<std::size_t>(got))) {
      Clock::time_point at =
          std::max(rx_done_ + std::chrono::milliseconds(reply.delay_ms), tx_free_);
      if (!reply.hang_up) at += byte_time_ * static_cast<long>(reply.bytes.size());
      tx_free_ = at;
      due_.push_back({at, std::move(reply)});
    }
    if (error_before.empty() && !model_.error().empty())
      std::fprintf(stderr, "kld58-sim: %s\n", model_.error().c_str());
    return true;
  }

  void SendDue(Clock::time_point now) {
    while (!due_.empty() && due_.front().at <= now) {
      const DriveReply reply = std::move(due_.front().reply);
      due_.pop_front();
      if (reply.hang_up) {
        std::fprintf(stderr, "kld58-sim: dropping the line\n");
        ::close(line_.fd);
        line_.fd = -1;
        finished_line_ = true;
        return;
      }
      // A full pty queue would mean the downloader stopped reading: the
      // answer is lost then, as on a real line with nobody listening.
      [[maybe_unused]] ssize_t ignored = ::write(line_.fd, reply.bytes.data(), reply.bytes.size());
    }
  }

  int ExitCode() const { return model_.finished() && model_.error().empty() ? 0 : 1; }

  Line line_;
  DriveModel model_;
  bool once_;
  Clock::duration byte_time_ = Clock::duration::zero();
  Clock::time_point rx_done_{};
  Clock::time_point tx_free_{};
  Clock::time_point linger_until_{};
  std::deque<Due> due_;
  bool finished_line_ = false;
  int others_open_ = 0;  // handles on the terminal side held by other programs
};

}  // namespace
}  // namespace kld58

int main(int argc, char** argv) {
  using namespace kld58;
  CLI::App app{"A KLD58 drive on a serial line, for tests and demonstrations."};
  std::string device, expect_boot;
  int baud = 0;
  bool once = false;
  std::vector<std::string> silent, wrong, late, drop;
  app.add_option("--device", device, "Use this serial device instead of a new pseudo-terminal");
  app.add_option("--baud", baud, "Take the wire time of this rate for every byte (10 bits)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--once", once, "End after one download");
  app.add_option("--expect-boot", expect_boot, "Boot S-record file the boot image must match");
  app.add_option("--silent-in", silent, "Never answer in STATE");
  app.add_option("--wrong-answer", wrong, "Answer wrongly in STATE");
  app.add_option("--late-answer", late, "Answer late in STATE[:ms] (default 8000 ms)");
  app.add_option("--drop-in", drop, "Hang up on the n-th command of STATE[:n] (default 1)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  DriveOptions options;
  const std::pair<DriveFault::Kind, const std::vector<std::string>*> groups[] = {
      {DriveFault::Kind::Silent, &silent},
      {DriveFault::Kind::WrongAnswer, &wrong},
      {DriveFault::Kind::LateAnswer, &late},
      {DriveFault::Kind::DropLine, &drop}};
  for (const auto& [kind, texts] : groups) {
    for (const std::string& text : *texts) {
      DriveFault fault;
      std::string error;
      if (!ParseDriveFault(kind, text, &fault, &error)) {
        std::fprintf(stderr, "kld58-sim: %s\n", error.c_str());
        return 2;
      }
      options.faults.push_back(fault);
    }
  }
  if (!expect_boot.empty()) {
    DownloadFile file;
    std::string error;
    BootImage image;
    if (!LoadDownloadFile(expect_boot, &file, &error)) {
      std::fprintf(stderr, "kld58-sim: %s\n", error.c_str());
      return 2;
    }
    SRecordReader reader(file);
    if (!LoadBootImage(reader, &image, &error)) {
      std::fprintf(stderr, "kld58-sim: %s\n", error.c_str());
      return 2;
    }
    options.expected_boot = image;
  }

  // Answers are timed in tenths of a millisecond at 115200 baud; the default
  // 50 us of timer slack would stretch every round trip.
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

  Line line;
  std::string error;
  const bool opened = device.empty() ? OpenPseudoTerminal(baud, &line, &error)
                                     : OpenDevice(device, baud, &line, &error);
  if (!opened) {
    std::fprintf(stderr, "kld58-sim: %s\n", error.c_str());
    return 2;
  }
  std::printf("%s\n", line.path.c_str());
  std::fflush(stdout);
  return Simulator(std::move(line), std::move(options), baud, once).Run();
}
