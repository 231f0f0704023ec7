#include "testing/scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

#include "testing/files.h"

namespace testkit {

namespace fs = std::filesystem;

namespace {

// "<suite>.<test>" of the running test, usable as a file name.
std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  return name;
}

// Tells this test binary's folders from those of others running at the
// same time.
const std::string& ProcessTag() {
  static const std::string tag = [] {
    std::random_device random;
    return std::to_string(random()) + std::to_string(random());
  }();
  return tag;
}

}  // namespace

ScratchDir::ScratchDir() {
  // Unique among the test binaries running at the same time (their process
  // numbers differ) and among the folders of one test.
  static std::atomic<int> counter{0};
  const fs::path base = fs::temp_directory_path();
  const std::string stem = "dt." + TestName() + "." + ProcessTag() + ".";
  for (int tries = 0; tries < 1000; ++tries) {
    const fs::path candidate = base / (stem + std::to_string(counter++));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
      return;
    }
  }
  throw std::runtime_error("cannot create a scratch folder in " + base.string());
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Folders a test made read-only must be writable again to be emptied.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(path_, ec);
}

std::string ScratchDir::Write(const std::string& relative, const std::string& content) const {
  const fs::path file = path_ / relative;
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  return file.string();
}

std::string ScratchDir::WriteStandIn(const std::string& relative, int exit_code,
                                     const std::string& extra) const {
  const std::string file = Write(relative,
                                 "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n" +
                                     extra + "\nexit " + std::to_string(exit_code) + "\n");
  fs::permissions(file, fs::perms::owner_all);
  return file;
}

}  // namespace testkit
