/*
 * Loads parameter files for tests in the order Reset, Load, PostLoad, reporting a failing step as
 * a test failure that names the file.
 */
#include "testing/par_files.h"

#include <gtest/gtest.h>

namespace testkit {

const char kThreeParameters[] =
    "[PAR]\n"
    "1 0 Speed 2 1500 2 1 0 rpm \"Motor speed\"\n"
    "7 0 Name 20.16 \"a < b & c\" 2 1 0 \"\" \"\"\n"
    "[VAR]\n"
    "300 0 Load 2 12.5 2 1 0 % \"Motor load\"\n";

bool LoadParFile(const std::string& file, pardb::ParDatabase* db) {
  db->Reset();
  const int loaded = db->Load(file);
  EXPECT_EQ(loaded, 0) << file << ": " << db->LastError();
  // EXPECT_EQ does not leave the function, so this return keeps PostLoad from running after a
  // failed Load, whose success value is 0.
  if (loaded != 0) return false;
  const bool processed = db->PostLoad();
  EXPECT_TRUE(processed) << file << ": post-load processing failed";
  return processed;
}

std::unique_ptr<pardb::ParDatabase> LoadPar(const ScratchDir& dir, const std::string& par_text,
                                            const std::string& name) {
  auto db = std::make_unique<pardb::ParDatabase>();
  if (!LoadParFile(dir.Write(name, par_text), db.get())) return nullptr;
  return db;
}

}  // namespace testkit
