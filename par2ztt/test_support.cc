/*
 * Gives each test an isolated folder on disk, lets it place input files and fake programs there,
 * and turns parameter text into a loaded database. LoadPar goes through ScratchDir::Write, so the
 * text takes the same route from disk as a real file. The folder lives exactly as long as its
 * ScratchDir object.
 */
#include "par2ztt/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

using pardb::ParDatabase;

namespace par2ztt::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  // The counter separates several folders made by one test, as in "Suite.Name.0" and
  // "Suite.Name.1". It restarts with each process, so leftovers of an earlier run can carry the
  // same name and are removed below.
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
  for (char& c : name) {
    // Parameterized tests have "/" in their names, which would otherwise nest folders.
    if (c == '/') c = '_';
  }
  m_path = fs::absolute("scratch") / (name + "." + std::to_string(counter++));
  fs::remove_all(m_path);
  fs::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Folders made read-only by a test must be writable again to be removed.
  for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Runs before the iterator advances, because advancing is what opens this folder.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
  }
  // The iteration visits only what lies below m_path, so the top folder needs its own call.
  fs::permissions(m_path, fs::perms::owner_all, ec);
  fs::remove_all(m_path, ec);
}

std::string ScratchDir::Write(const std::string& relative, const std::string& content) const {
  const fs::path file = m_path / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file.string();
}

std::string ScratchDir::WriteStandIn(const std::string& relative, int exitCode,
                                     const std::string& extra) const {
  // The loop's redirection recreates the .args file on each run, so it holds the last call only,
  // and is empty after a call without arguments.
  const std::string file = Write(relative,
                                 "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n" +
                                     extra + "\nexit " + std::to_string(exitCode) + "\n");
  fs::permissions(file, fs::perms::owner_all);
  return file;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::unique_ptr<ParDatabase> LoadPar(const ScratchDir& dir, const std::string& parText,
                                     const std::string& name) {
  auto db = std::make_unique<ParDatabase>();
  db->Reset();
  const std::string file = dir.Write(name, parText);
  const int loaded = db->Load(file);
  EXPECT_EQ(loaded, 0) << db->LastError();
  // EXPECT_EQ records a failure but does not stop the test, so callers must check for nullptr.
  if (loaded != 0 || !db->PostLoad()) return nullptr;
  return db;
}

}  // namespace par2ztt::testing
