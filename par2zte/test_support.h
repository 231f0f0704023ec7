#pragma once

// Test helpers: a fresh tools root per test, and small parameter files
// written in the .par syntax.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pardb {
class ParDatabase;
}  // namespace pardb

namespace par2zte_test {

// A tools root of its own for every test (with its Catalog folder), below
// the test's temporary folder.
class ToolsRootTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes `content` to `relative` below the tools root; returns the path.
  std::string Write(const std::string& relative, const std::string& content) const;

  std::filesystem::path root_;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

// Loads and post-processes `file`, failing the test when that fails.
void LoadPar(const std::string& file, pardb::ParDatabase& db);

// Two parameters and one variable, as the [PAR] and [VAR] sections of a file.
extern const char kThreeParameters[];

}  // namespace par2zte_test
