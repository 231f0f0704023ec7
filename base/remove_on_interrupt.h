// Temporary files that must not outlive a process stopped by Ctrl-C or a
// termination request. A store of a large file writes for a while into a
// temporary file beside its destination; when the user interrupts it, the
// destination is intact anyway, and the temporary file is removed on the way
// out instead of being left behind at up to the full size.
#pragma once

#include <filesystem>

namespace base {

// While an object lives, `file` is removed when the process is ended by an
// interrupt (SIGINT) or a termination request (SIGTERM); the process then
// still ends as killed by that signal. A signal the program ignores or
// handles itself is left alone, and so is the file then. Registering is
// best effort: a path too long for the fixed registry, or more files at once
// than it holds, is simply not removed on such a signal.
class RemoveOnInterrupt {
 public:
  explicit RemoveOnInterrupt(const std::filesystem::path& file);
  ~RemoveOnInterrupt();
  RemoveOnInterrupt(const RemoveOnInterrupt&) = delete;
  RemoveOnInterrupt& operator=(const RemoveOnInterrupt&) = delete;

 private:
  int slot_ = -1;
};

}  // namespace base
