#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "downloader/serial_port_posix.h"
#include "downloader/sim/drive_line.h"

namespace kld58 {

namespace {

// What failed, with the system's reason; `file` is the device when known.
base::Result Failure(const std::string& file, const std::string& what) {
  base::Result result;
  result.Fail({file}, what + std::strerror(errno));
  return result;
}

base::Result MakeRaw(int fd, int baud) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return Failure({}, "cannot read the line settings: ");
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  speed_t speed = B0;
  if (TermiosSpeedForRate(baud, &speed)) {
    ::cfsetispeed(&settings, speed);
    ::cfsetospeed(&settings, speed);
  }
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) return Failure({}, "cannot set the line raw: ");
  return {true, {}, {}};
}

}  // namespace

DriveLine::~DriveLine() {
  for (int fd : {fd_, own_terminal_, watch_})
    if (fd >= 0) ::close(fd);
}

base::Result DriveLine::OpenPseudoTerminal(int baud, bool watch_closes) {
  fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0)
    return Failure({}, "cannot make a pseudo-terminal: ");
  const char* name = ::ptsname(fd_);
  if (name == nullptr) return Failure({}, "cannot name the pseudo-terminal: ");
  path_ = name;
  own_terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (own_terminal_ < 0) return Failure(path_, "");
  if (base::Result raw = MakeRaw(own_terminal_, baud); !raw.ok) return raw;
  if (!watch_closes) return {true, {}, {}};
  watch_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch_ >= 0 &&
      ::inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    ::close(watch_);
    watch_ = -1;  // then a power cycle comes only with a new sync byte after a download
  }
  return {true, {}, {}};
}

base::Result DriveLine::OpenDevice(const std::string& path, int baud) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return Failure(path, "");
  return MakeRaw(fd_, baud);
}

long DriveLine::Read(std::uint8_t* data, std::size_t size) {
  const ssize_t got = ::read(fd_, data, size);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  if (got > 0) return static_cast<long>(got);
  if (own_terminal_ < 0) return -1;
  // A pty master with our own terminal side open never ends; back off
  // briefly rather than spin should the system still report a hang-up.
  ::usleep(10000);
  return 0;
}

void DriveLine::Write(const std::vector<std::uint8_t>& bytes) {
  [[maybe_unused]] ssize_t ignored = ::write(fd_, bytes.data(), bytes.size());
}

void DriveLine::HangUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool DriveLine::LastHandleClosed() {
  if (watch_ < 0) return false;
  alignas(inotify_event) char buffer[4096];
  bool closed = false;
  ssize_t got;
  while ((got = ::read(watch_, buffer, sizeof buffer)) > 0) {
    for (char* p = buffer; p < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->mask & IN_OPEN) ++others_open_;
      if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        others_open_ = std::max(0, others_open_ - 1);
        if (others_open_ == 0) closed = true;
      }
      p += sizeof(inotify_event) + event->len;
    }
  }
  return closed;
}

}  // namespace kld58
