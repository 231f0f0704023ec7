// A serial port opened for the download: exclusive, raw 8N1 at one of the five
// rates the drive's boot code understands, never blocking, so that one worker
// thread waits on it beside its other events (event_loop.h). How the system
// reads, writes and waits stays in serial_port_posix.cc and
// serial_port_win32.cc; errors come back as
// the system's error code with its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "base/result.h"
#include "downloader/baud_rates.h"
#include "downloader/event_loop.h"

namespace kld58 {

// "COMn" (n >= 1) names /dev/ttyS(n-1) on POSIX and \\.\COMn on Windows, so a
// launching tool may keep passing the old port names; any other text is
// taken as a device path as it is.
std::string DevicePathForPortName(const std::string& port_name);

// Outcome of SerialPort::Open. On failure `headline` is the user-facing text
// ("Error opening serial line", ...) and Message() says which device and why.
struct PortResult : base::Result {
  std::string headline;
};

// The n of a port name "COMn" (1 to 99999), else 0; for DevicePathForPortName.
int ComPortNumber(const std::string& port_name);

// A failed Open: `headline`, and `why` at `path`.
PortResult PortFailure(const std::string& headline, const std::string& path,
                       const std::string& why);

// What a read or a write moved: `count` bytes, or `error` when the port
// failed (the other end went away, the device was removed).
struct PortTransfer {
  std::size_t count = 0;
  std::error_code error;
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

  bool is_open() const { return handle_ != kNoHandle; }

  // What a wait watches so that it ends when bytes came or the line failed
  // and, with `write`, when the driver takes more bytes. Not watched when the
  // port is closed.
  Watch WatchFor(bool write) const;

  // Discards bytes received but not read yet.
  void PurgeInput();

  // Writes as much as the driver takes now (a count of 0 when it is full).
  PortTransfer WriteSome(const std::uint8_t* data, std::size_t size);

  // Reads what is there, up to `size` bytes (a count of 0 when nothing is).
  PortTransfer ReadSome(std::uint8_t* data, std::size_t size);

  // Bytes the driver still holds for sending (0 when it cannot tell).
  int PendingOutput() const;

  // Drops everything pending in both directions and closes. Safe to call
  // twice or on a port that never opened.
  void Close();

 private:
  NativeHandle handle_ = kNoHandle;
};

}  // namespace kld58
