/*
 * Prepares a tools root for each test, writes and loads small parameter files, and reads results
 * back. SetUp must run before Write, which puts everything below `root_`.
 */
#include "par2zte/test_support.h"

#include <fstream>
#include <sstream>

#include "pardb/par_database.h"

using pardb::ParDatabase;

namespace fs = std::filesystem;

namespace par2zte_test {

const char kThreeParameters[] =
    "[PAR]\n"
    "1 0 Speed 2 1500 2 1 0 rpm \"Motor speed\"\n"
    "7 0 Name 20.16 \"a < b & c\" 2 1 0 \"\" \"\"\n"
    "[VAR]\n"
    "300 0 Load 2 12.5 2 1 0 % \"Motor load\"\n";

void ToolsRootTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized tests have slashes in their names, which would otherwise create nested folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  root_ = fs::path(::testing::TempDir()) / "par2zte" / name;
  fs::remove_all(root_);
  fs::create_directories(root_ / "Catalog");
}

std::string ToolsRootTest::Write(const std::string& relative, const std::string& content) const {
  const fs::path path = root_ / relative;
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the content is written out
  // before the path is returned.
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A failed ASSERT leaves only this function; the calling test goes on.
void LoadPar(const std::string& file, ParDatabase& db) {
  db.Reset();
  ASSERT_EQ(db.Load(file), 0) << db.LastError();
  ASSERT_TRUE(db.PostLoad());
}

}  // namespace par2zte_test
