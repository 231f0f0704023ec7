// A fixture for tests of programs that work in a tools root: a fresh one per
// test, with its Catalog folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/scratch_dir.h"

namespace testkit {

class ToolsRootTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes `content` to `relative` below the tools root; returns the path.
  std::string Write(const std::string& relative, const std::string& content) const;

  ScratchDir scratch_;
  const std::filesystem::path root_ = scratch_.path();
};

}  // namespace testkit
