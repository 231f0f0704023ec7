// A serial port opened for the download: exclusive, raw 8N1 at one of the five
// rates the drive's boot code understands, non-blocking so that one worker
// thread can wait on it with poll() beside its other events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/result.h"

#include "downloader/baud_rates.h"

namespace kld58 {

// "COMn" (n >= 1) names /dev/ttyS(n-1), so a launching tool may keep passing
// the old port names; any other text is taken as a device path as it is.
std::string DevicePathForPortName(const std::string& port_name);

// Outcome of SerialPort::Open. On failure `headline` is the user-facing text
// ("Error opening serial line", ...) and Message() says which device and why.
struct PortResult : base::Result {
  std::string headline;
};

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  // Moving hands the open port over; the source is left closed.
  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&& other) noexcept;

  // Opens and configures the port. A port that another program holds (lock
  // or exclusive mode) fails with "Error opening serial line" and a detail
  // that says it is busy. On failure nothing stays open.
  PortResult Open(const std::string& port_name, int baud_index);

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Discards bytes received but not read yet.
  void PurgeInput();

  // Writes as much as the driver takes now. Returns the count written (0 when
  // the driver is full) or -1 with errno set on a failure.
  long WriteSome(const std::uint8_t* data, std::size_t size);

  // Reads what is there, up to `size` bytes. Returns the count (0 when
  // nothing is there) or -1 with errno set (EIO when the other end went away).
  long ReadSome(std::uint8_t* data, std::size_t size);

  // Bytes the driver still holds for sending (0 when it cannot tell).
  int PendingOutput() const;

  // Drops everything pending in both directions and closes. Safe to call
  // twice or on a port that never opened.
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace kld58
