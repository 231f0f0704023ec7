// A scratch folder per test: fresh, named after the running test, readable
// by everybody (tests run code as an unprivileged user against it), and
// removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  // Writes `content` to `relative` (folders created on the way); returns the
  // file's path.
  std::string Write(const std::string& relative, const std::string& content) const;

  // Writes a stand-in for a program we start: a shell script that records
  // its arguments, one per line, in <script>.args, runs `extra` and exits
  // with `exit_code`. Returns its path.
  std::string WriteStandIn(const std::string& relative, int exit_code,
                           const std::string& extra = "") const;

 private:
  std::filesystem::path path_;
};

}  // namespace testkit
