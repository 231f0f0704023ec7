// Helpers for the par2ztt tests: a scratch folder per test and loading a
// parameter file written from text.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "pardb/par_database.h"

namespace par2ztt::testing {

// A fresh folder below the test's working directory, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Writes `content` to `relative` (folders created) and returns its path.
  std::string Write(const std::string& relative, const std::string& content) const;
  // Writes a shell script that records its arguments, one per line, in
  // <script>.args and exits with `exitCode`; `extra` runs before the exit.
  std::string WriteStandIn(const std::string& relative, int exitCode,
                           const std::string& extra = "") const;

 private:
  std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& path);

// Loads and post-processes `parText` written as `name` in `dir`; fails the
// test (and returns nullptr) when it does not load.
std::unique_ptr<pardb::ParDatabase> LoadPar(const ScratchDir& dir, const std::string& parText,
                                            const std::string& name = "drive.par");

}  // namespace par2ztt::testing
