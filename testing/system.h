// What a test asks of the system it runs on: setting environment
// variables, whether it runs privileged, making a named pipe. Implemented
// in system_posix.cc and system_win32.cc.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testkit {

// Sets `name` to `value` for the rest of the process, or clears it when
// `value` is nullopt; the values are UTF-8 text.
void SetEnv(const std::string& name, const std::optional<std::string>& value);

// Sets (or clears) `name` while it lives and puts the old value back at its
// end, so the tests that follow see the environment they started with.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Whether the test runs as a user whom file permissions do not hold back
// (root on POSIX). Windows: false, a read-only file refuses every writer.
bool RunsPrivileged();

// "" where symbolic links can be made in `folder`, otherwise why not: Windows
// asks for a privilege or developer mode, and Wine answers success and makes
// none. The test that needs one skips with that reason.
std::string SymlinksUnavailable(const std::filesystem::path& folder);

// "" where files have POSIX modes (owner, group, others; the umask),
// otherwise why not (Windows knows a read-only attribute only).
std::string FileModesUnavailable();

// Sets the umask of the process and returns the one before; does nothing
// where FileModesUnavailable() says why.
unsigned SetUmask(unsigned mask);

// "" where named pipes live in the file system, otherwise why not (Windows
// has none there): the test that needs one skips with that reason.
std::string FifoUnavailable();

// Makes a named pipe at `file`. "" when made, otherwise why not.
std::string MakeFifo(const std::filesystem::path& file);

}  // namespace testkit
