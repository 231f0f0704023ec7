// libFuzzer target: any bytes as a parameter file, through the text database
// (both layouts), Load and PostLoad, and the summary that walks the trees.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pardb/par_database.h"
#include "pardb/par_summary.h"

using pardb::ParDatabase;
using pardb::WriteParSummary;

namespace {

std::string ScratchFile() { return "/tmp/pardb_fuzz_" + std::to_string(getpid()) + ".par"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = ScratchFile();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ParDatabase db;
  db.Reset();
  if (db.Load(path) == 0) {
    db.PostLoad();
    std::ostringstream summary;
    WriteParSummary(db, summary);
    for (int i = 0; i < db.NumPars(); ++i) (void)db.ToUtf8(db.GetPar(i)->name);
  } else if (db.LastError().empty()) {
    __builtin_trap();  // a failed load must say why
  }
  return 0;
}
