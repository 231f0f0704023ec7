// par-info FILE: loads and post-processes a parameter file and prints a
// summary; on failure prints the loader's "file:line: reason" and exits 1.
#include <iostream>

#include "pardb/par_database.h"
#include "pardb/par_summary.h"

using pardb::ParDatabase;
using pardb::WriteParSummary;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: par-info FILE\n";
    return 2;
  }
  ParDatabase db;
  db.Reset();
  if (db.Load(argv[1]) != 0) {
    std::cerr << "par-info: " << db.LastError() << '\n';
    return 1;
  }
  if (!db.PostLoad()) {
    std::cerr << "par-info: " << argv[1] << ": post load error\n";
    return 1;
  }
  WriteParSummary(db, std::cout);
  return 0;
}
