#include "downloader/serial_port_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "downloader/serial_port.h"

namespace kld58 {

namespace {

// In the order of kBaudRates.
constexpr speed_t kSpeeds[] = {B9600, B19200, B38400, B57600, B115200};
static_assert(std::size(kSpeeds) == kBaudRates.size());

PortResult Failure(const std::string& headline, const std::string& path, const std::string& why) {
  return PortFailure(headline, path, why);
}

PortResult Failure(const std::string& headline, const std::string& path, int error) {
  return PortFailure(headline, path, std::strerror(error));
}

}  // namespace

bool TermiosSpeedForRate(int rate, speed_t* speed) {
  const int index = BaudIndexForRate(rate);
  if (index < 0) return false;
  *speed = kSpeeds[index];
  return true;
}

std::string DevicePathForPortName(const std::string& port_name) {
  const int number = ComPortNumber(port_name);
  return number >= 1 ? "/dev/ttyS" + std::to_string(number - 1) : port_name;
}

SerialPort::~SerialPort() { Close(); }

SerialPort::SerialPort(SerialPort&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

PortResult SerialPort::Open(const std::string& port_name, int baud_index) {
  Close();
  const std::string path = DevicePathForPortName(port_name);
  speed_t speed = B0;
  if (!TermiosSpeedForRate(BaudRateForIndex(baud_index), &speed))
    return Failure("Error opening serial line", "",
                   "baud index " + std::to_string(baud_index) + " is not one of the five rates");

  // Non-blocking: opening a modem line must not wait for carrier, and the
  // worker decides with poll() when to read and write.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    if (error == EBUSY)
      return Failure("Error opening serial line", path, "port is in use by another program");
    return Failure("Error opening serial line", path, error);
  }
  // Two downloads on one line would interleave their bytes: take an advisory
  // lock (seen by every program that locks its ports) and then exclusive
  // mode (refuses later opens by other users).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      return Failure("Error opening serial line", path, "port is in use by another program");
    return Failure("Error opening serial line", path, error);
  }
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) {
    int error = errno;
    ::close(fd);
    return Failure("Error getting serial port conf", path, error);
  }
  // The wire carries binary packets: no line editing, echo, character
  // translation or software flow control may touch a byte. Hardware flow
  // control stays as the port was set up.
  settings.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
      ::tcsetattr(fd, TCSANOW, &settings) != 0) {
    int error = errno;
    ::close(fd);
    return Failure(std::to_string(error), path, error);
  }
  // Reads never wait inside the driver: the worker owns every time-out.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    int error = errno;
    ::close(fd);
    return Failure("Error setting serial port timeouts conf", path, error);
  }
  ::ioctl(fd, TIOCEXCL);  // best effort: root may still open the line
  handle_ = fd;
  PortResult opened;
  opened.ok = true;
  return opened;
}

void SerialPort::PurgeInput() {
  if (handle_ >= 0) ::tcflush(handle_, TCIFLUSH);
}

namespace {

// A transfer of `done` bytes as a system call returned it: EAGAIN and EINTR
// only mean that nothing moved this time.
PortTransfer TransferOf(ssize_t done) {
  PortTransfer transfer;
  if (done >= 0)
    transfer.count = static_cast<std::size_t>(done);
  else if (errno != EAGAIN && errno != EINTR)
    transfer.error = std::error_code(errno, std::system_category());
  return transfer;
}

}  // namespace

Watch SerialPort::WatchFor(bool write) const {
  Watch watch;
  watch.handle = handle_;
  watch.read = true;
  watch.write = write;
  return watch;
}

PortTransfer SerialPort::WriteSome(const std::uint8_t* data, std::size_t size) {
  return TransferOf(::write(handle_, data, size));
}

PortTransfer SerialPort::ReadSome(std::uint8_t* data, std::size_t size) {
  // With VMIN 0 a tty read gives 0 when nothing is there; a hung-up line is
  // seen by poll() as POLLHUP or by read() as EIO.
  return TransferOf(::read(handle_, data, size));
}

int SerialPort::PendingOutput() const {
  int pending = 0;
  if (handle_ < 0 || ::ioctl(handle_, TIOCOUTQ, &pending) != 0 || pending < 0) return 0;
  return pending;
}

void SerialPort::Close() {
  if (handle_ < 0) return;
  ::tcflush(handle_, TCIOFLUSH);
  ::ioctl(handle_, TIOCNXCL);
  ::close(handle_);  // also drops the lock
  handle_ = -1;
}

}  // namespace kld58
