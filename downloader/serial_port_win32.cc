#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "base/windows_api_win32.h"
#include "downloader/serial_port.h"

namespace kld58 {

namespace {

PortResult Failure(const std::string& headline, const std::string& path, const std::string& why) {
  return PortFailure(headline, path, why);
}

PortResult Failure(const std::string& headline, const std::string& path, DWORD error) {
  return PortFailure(headline, path, base::WindowsError(error).message());
}

PortTransfer Failed(DWORD error) {
  PortTransfer transfer;
  transfer.error = base::WindowsError(error);
  return transfer;
}

// The open port: the device and one overlapped read and one overlapped
// write, each with its own buffer. Both share one event, the port's watch:
// the system sets it when either finishes, and WatchFor sets it when one
// finished before the wait began, so a wait never misses a completion.
struct Port {
  HANDLE device = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;  // manual reset

  OVERLAPPED read{};
  bool reading = false;  // a read was started and not yet collected
  std::uint8_t in[256];
  DWORD in_size = 0, in_taken = 0;  // bytes of `in` collected and handed out

  OVERLAPPED write{};
  bool writing = false;  // a write was started and not yet collected
  std::uint8_t out[4096];
  DWORD out_size = 0;

  bool Finished(const OVERLAPPED& io) const { return HasOverlappedIoCompleted(&io); }

  // Starts the next read; false (with the error) when the port refuses it.
  DWORD StartRead() {
    in_size = in_taken = 0;
    read = {};
    read.hEvent = event;
    if (ReadFile(device, in, sizeof in, nullptr, &read) || GetLastError() == ERROR_IO_PENDING) {
      reading = true;
      return ERROR_SUCCESS;
    }
    return GetLastError();
  }

  // Waits for the outstanding operations to end, after a cancel.
  void Settle() {
    DWORD ignored = 0;
    if (reading) GetOverlappedResult(device, &read, &ignored, TRUE);
    if (writing) GetOverlappedResult(device, &write, &ignored, TRUE);
    reading = writing = false;
    in_size = in_taken = 0;
  }
};

Port* AsPort(NativeHandle handle) { return reinterpret_cast<Port*>(handle); }

}  // namespace

// The device namespace reaches COM10 and above too, which the plain name
// does not.
std::string DevicePathForPortName(const std::string& port_name) {
  const int number = ComPortNumber(port_name);
  return number >= 1 ? "\\\\.\\COM" + std::to_string(number) : port_name;
}

SerialPort::~SerialPort() { Close(); }

SerialPort::SerialPort(SerialPort&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

PortResult SerialPort::Open(const std::string& port_name, int baud_index) {
  Close();
  const std::string path = DevicePathForPortName(port_name);
  const int rate = BaudRateForIndex(baud_index);
  if (BaudIndexForRate(rate) < 0)
    return Failure("Error opening serial line", "",
                   "baud index " + std::to_string(baud_index) + " is not one of the five rates");

  // No sharing: two downloads on one line would interleave their bytes, and
  // the system refuses every other open while this one lasts.
  HANDLE device = CreateFileW(base::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (device == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
      return Failure("Error opening serial line", path, "port is in use by another program");
    return Failure("Error opening serial line", path, error);
  }
  auto fail = [device](PortResult result) {
    CloseHandle(device);
    return result;
  };
  DCB settings{};
  settings.DCBlength = sizeof settings;
  if (!GetCommState(device, &settings))
    return fail(Failure("Error getting serial port conf", path, GetLastError()));
  // The wire carries binary packets: 8N1, no parity check, no software flow
  // control, no character replaced or dropped. Hardware flow control stays
  // as the port was set up.
  settings.BaudRate = static_cast<DWORD>(rate);
  settings.ByteSize = 8;
  settings.Parity = NOPARITY;
  settings.StopBits = ONESTOPBIT;
  settings.fBinary = TRUE;
  settings.fParity = FALSE;
  settings.fOutX = settings.fInX = FALSE;
  settings.fErrorChar = FALSE;
  settings.fNull = FALSE;
  settings.fAbortOnError = FALSE;
  if (!SetCommState(device, &settings)) {
    const DWORD error = GetLastError();
    return fail(Failure(std::to_string(error), path, error));
  }
  // A read waits for the first byte and ends one millisecond after the last
  // one came, so bytes reach the worker as they arrive; writes have no time
  // limit of their own: the worker owns every time-out. (The documented
  // "return at the first byte" setting, MAXDWORD intervals and multiplier,
  // never ends an overlapped read under Wine; this one means the same to
  // Windows and to Wine.)
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 1;
  if (!SetCommTimeouts(device, &timeouts))
    return fail(Failure("Error setting serial port timeouts conf", path, GetLastError()));

  auto port = std::make_unique<Port>();
  port->device = device;
  port->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!port->event) return fail(Failure("Error opening serial line", path, GetLastError()));
  if (const DWORD error = port->StartRead(); error != ERROR_SUCCESS) {
    CloseHandle(port->event);
    return fail(Failure("Error opening serial line", path, error));
  }
  handle_ = reinterpret_cast<NativeHandle>(port.release());
  PortResult opened;
  opened.ok = true;
  return opened;
}

void SerialPort::PurgeInput() {
  if (!is_open()) return;
  Port& port = *AsPort(handle_);
  // The read in flight may hold old bytes too: it is cancelled and what it
  // got dropped. (Wine's purge leaves a pending read alone, so it is
  // cancelled by itself.)
  if (port.reading) CancelIoEx(port.device, &port.read);
  PurgeComm(port.device, PURGE_RXABORT | PURGE_RXCLEAR);
  DWORD ignored = 0;
  if (port.reading) GetOverlappedResult(port.device, &port.read, &ignored, TRUE);
  port.reading = false;
  port.StartRead();
}

Watch SerialPort::WatchFor(bool write) const {
  Watch watch;
  if (!is_open()) return watch;
  Port& port = *AsPort(handle_);
  ResetEvent(port.event);
  const bool read_done = !port.reading || port.Finished(port.read);
  const bool write_done = write && (!port.writing || port.Finished(port.write));
  if (read_done || write_done) SetEvent(port.event);
  watch.handle = reinterpret_cast<NativeHandle>(port.event);
  watch.read = true;
  watch.write = write;
  return watch;
}

PortTransfer SerialPort::WriteSome(const std::uint8_t* data, std::size_t size) {
  PortTransfer transfer;
  if (!is_open()) return Failed(ERROR_INVALID_HANDLE);
  Port& port = *AsPort(handle_);
  if (port.writing) {
    if (!port.Finished(port.write)) return transfer;  // the driver is busy
    DWORD sent = 0;
    port.writing = false;
    if (!GetOverlappedResult(port.device, &port.write, &sent, FALSE)) return Failed(GetLastError());
  }
  if (size == 0) return transfer;
  port.out_size = static_cast<DWORD>(std::min(size, sizeof port.out));
  std::memcpy(port.out, data, port.out_size);
  port.write = {};
  port.write.hEvent = port.event;
  if (!WriteFile(port.device, port.out, port.out_size, nullptr, &port.write) &&
      GetLastError() != ERROR_IO_PENDING) {
    return Failed(GetLastError());
  }
  port.writing = true;
  transfer.count = port.out_size;
  return transfer;
}

PortTransfer SerialPort::ReadSome(std::uint8_t* data, std::size_t size) {
  PortTransfer transfer;
  if (!is_open()) return Failed(ERROR_INVALID_HANDLE);
  Port& port = *AsPort(handle_);
  if (port.reading) {
    if (!port.Finished(port.read)) return transfer;  // nothing came yet
    DWORD got = 0;
    port.reading = false;
    if (!GetOverlappedResult(port.device, &port.read, &got, FALSE)) {
      const DWORD error = GetLastError();
      if (error != ERROR_OPERATION_ABORTED) return Failed(error);
      got = 0;  // ended by a purge
    }
    port.in_size = got;
    port.in_taken = 0;
  }
  const std::size_t count = std::min<std::size_t>(size, port.in_size - port.in_taken);
  std::memcpy(data, port.in + port.in_taken, count);
  port.in_taken += static_cast<DWORD>(count);
  transfer.count = count;
  // Everything handed out: the next read starts at once, so that the next
  // wait sees the next bytes.
  if (port.in_taken == port.in_size) {
    if (const DWORD error = port.StartRead(); error != ERROR_SUCCESS && count == 0)
      return Failed(error);
  }
  return transfer;
}

int SerialPort::PendingOutput() const {
  if (!is_open()) return 0;
  Port& port = *AsPort(handle_);
  COMSTAT status{};
  DWORD errors = 0;
  int pending =
      ClearCommError(port.device, &errors, &status) ? static_cast<int>(status.cbOutQue) : 0;
  // A write the driver has not finished counts as a whole.
  if (port.writing && !port.Finished(port.write)) pending += static_cast<int>(port.out_size);
  return pending;
}

void SerialPort::Close() {
  if (!is_open()) return;
  Port* port = AsPort(std::exchange(handle_, kNoHandle));
  PurgeComm(port->device, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
  CancelIoEx(port->device, nullptr);  // every operation, whichever thread began it
  port->Settle();
  CloseHandle(port->device);
  CloseHandle(port->event);
  delete port;
}

}  // namespace kld58
