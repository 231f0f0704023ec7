// The simulated drive's end of a serial line: a new pseudo-terminal (the
// downloader opens its terminal side) or a given device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "downloader/event_loop.h"

namespace kld58 {

class DriveLine {
 public:
  DriveLine() = default;
  ~DriveLine();
  DriveLine(const DriveLine&) = delete;
  DriveLine& operator=(const DriveLine&) = delete;

  // Makes a pseudo-terminal, raw at `baud` (0 leaves the rate alone). The
  // line keeps its own handle on the terminal side for its whole life: when
  // the downloader closes the port the line then sees no hang-up, and the
  // raw settings stay. With `watch_closes` it follows the opens and closes
  // of the terminal side by other programs (see LastHandleClosed).
  base::Result OpenPseudoTerminal(int baud, bool watch_closes);
  // Opens the device `path`, raw at `baud`.
  base::Result OpenDevice(const std::string& path, int baud);

  // What the downloader opens.
  const std::string& path() const { return path_; }
  // To watch for bytes and hang-ups; kNoHandle once hung up.
  NativeHandle handle() const { return fd_; }
  // To watch for opens and closes of the terminal side; kNoHandle when they
  // are not followed.
  NativeHandle close_watch() const { return watch_; }

  // Reads what is there: the count, 0 when nothing is (or when the system
  // reports a hang-up while the line holds the terminal side itself: then
  // after a short back-off, so that the caller does not spin), -1 when the
  // line is gone.
  long Read(std::uint8_t* data, std::size_t size);
  // Writes `bytes`; a full queue means nobody is reading, and the bytes are
  // lost, as on a real line with nobody listening.
  void Write(const std::vector<std::uint8_t>& bytes);
  // Closes the drive's end: the downloader's side hangs up.
  void HangUp();
  // Takes the open and close events that came; true when the last handle of
  // the other programs was closed. A second program that opens the port only
  // to find it busy does not count as the downloader closing it.
  bool LastHandleClosed();

 private:
  int fd_ = -1;            // the pty master, or the given device
  int own_terminal_ = -1;  // our handle on the pty's terminal side
  int watch_ = -1;         // inotify: opens and closes of the terminal side
  int others_open_ = 0;    // handles on the terminal side held by other programs
  std::string path_;
};

}  // namespace kld58
