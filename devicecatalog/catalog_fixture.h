#pragma once
// Test fixtures: temporary catalog directories with category files and
// templates, and running a program with its output captured.

#include <filesystem>
#include <string>
#include <vector>

namespace devicecatalog::testing {

// A fresh directory, removed with its content at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Writes `text` to `path`, creating its directories.
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);

std::string CategoryFile(const std::string& name);
std::string TemplateFile(const std::string& name, const std::string& version);

// catalog.ztc ("All") and Drives/drives.ztc ("Drives") holding the templates
// Drives/servo_10.ztt (Servo 1.0), Drives/servo_11.ztt (Servo 1.1) and
// Drives/inv/inverter_20.ztt (Inverter 2.0): 2 categories, 2 devices,
// 3 versions.
void WriteSmallCatalog(const std::filesystem::path& dir);

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs `program` with `args` (no shell), `env` added to the environment.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {});

}  // namespace devicecatalog::testing
