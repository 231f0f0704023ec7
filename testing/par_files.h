// Parameter files for tests: small ones written from text, loaded the way
// the converters load them.
#pragma once

#include <memory>
#include <string>

#include "pardb/par_database.h"
#include "testing/scratch_dir.h"

namespace testkit {

// Two parameters and one variable, as the [PAR] and [VAR] sections of a file.
extern const char kThreeParameters[];

// Loads and post-processes `file` into `db`; fails the test (and returns
// false) when that fails.
bool LoadParFile(const std::string& file, pardb::ParDatabase* db);

// Writes `par_text` as `name` in `dir` and loads it as LoadParFile does;
// nullptr when that fails.
std::unique_ptr<pardb::ParDatabase> LoadPar(const ScratchDir& dir, const std::string& par_text,
                                            const std::string& name = "drive.par");

}  // namespace testkit
