#include "pardb/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

std::string WriteTestFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string ExampleFile(const std::string& name) {
  // The source tree this binary was built from (set by CMake).
  return (std::filesystem::path(DT_PARDB_SOURCE_ROOT) / "examples" / "ParFiles" / name).string();
}
