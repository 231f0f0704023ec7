// Helpers for tests that write files: a scratch folder, a listing of it, and
// running a piece of code in a child process as an unprivileged user or with
// a file size limit, so that "not writable" and "write fails half-way" can
// be shown even when the tests run as root.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace support_test {

// A fresh folder that everybody may enter and read; removed with all its
// content at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "support_test.XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    chmod(m_path.c_str(), 0755);
  }
  ~ScratchDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ec)) {
      if (entry.is_directory(ec)) chmod(entry.path().c_str(), 0755);
    }
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Names in `folder`, sorted; shows leftover temporary files.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// `text` with every "DIR" replaced by `dir`: expected messages name the
// scratch folder.
inline std::string ExpandDir(std::string text, const std::filesystem::path& dir) {
  for (size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir.string());
  return text;
}

struct ChildLimits {
  bool unprivileged = false;  // run as "nobody" when we are root
  long maxFileSize = -1;      // RLIMIT_FSIZE in bytes, -1 for none
};

// Runs `body` in a child process under `limits` and returns the text it
// produced, or "child failed: ..." when the child could not run it.
inline std::string RunInChild(const ChildLimits& limits, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "child failed: pipe";
  pid_t pid = fork();
  if (pid < 0) return "child failed: fork";
  if (pid == 0) {
    close(fds[0]);
    if (limits.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    }
    if (limits.maxFileSize >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // a too large write then fails with EFBIG
      rlimit limit{static_cast<rlim_t>(limits.maxFileSize),
                   static_cast<rlim_t>(limits.maxFileSize)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    }
    std::string out = body();
    if (write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(5);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child failed: status " + std::to_string(status);
  }
  return out;
}

}  // namespace support_test
