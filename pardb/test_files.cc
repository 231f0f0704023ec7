#include "pardb/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string WriteTestFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string ExampleFile(const std::string& name) {
  const char* root = std::getenv("DT_SOURCE_DIR");
  std::filesystem::path base = root ? root : DT_SOURCE_DIR_FALLBACK;
  return (base / "examples" / "ParFiles" / name).string();
}
