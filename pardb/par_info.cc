// par-info FILE: loads and post-processes a parameter file and prints a
// summary; on failure prints the loader's "file:line: reason" and exits 1.
// Exit 2 for a wrong command line, 3 when memory runs out.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/result.h"
#include "outside/text_db.h"
#include "pardb/par_database.h"
#include "pardb/par_summary.h"

using pardb::ParDatabase;
using pardb::WriteParSummary;

namespace {

// The caller picks the stream: standard output for requested help, standard error after a wrong
// call. Shifting the byte limit right by 20 gives MiB, so 268435456 prints as 256.
void PrintUsage(std::ostream& out, const std::string& name) {
  out << "usage: " << name << " FILE\n"
      << "Loads a parameter file (.par) as the converters do and prints a summary of it;\n"
      << "a file that does not load is reported as file:line: reason.\n"
      << "A parameter file may have at most " << (outside::kMaxTextDbFileBytes >> 20)
      << " MiB. Exit codes: 0 loaded, 1 not loaded, 2 wrong command line, 3 out of memory.\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = base::ProgramName(argc > 0 ? argv[0] : "par-info");
  // With argc 0 both iterators equal argv, so the list is empty instead of starting past its end.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (base::AsksForHelp(args)) {
    PrintUsage(std::cout, name);
    return 0;
  }
  // The size test comes first, so args[0] is read only when it exists. A lone "-" passes as a file
  // name; "-x" does not.
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
    std::cerr << name << ": "
              << (args.size() != 1 ? "expects one parameter file" : "unknown option " + args[0])
              << "\n";
    PrintUsage(std::cerr, name);
    return 2;
  }
  const std::string& file = args[0];
  try {
    ParDatabase db;
    db.Reset();
    if (db.Load(file) != 0) {
      std::cerr << name << ": " << db.LastError() << '\n';
      return 1;
    }
    // Must run before the summary, which reads the version, trees and merged variables derived
    // here.
    if (!db.PostLoad()) {
      std::cerr << name << ": " << file << ": post load error\n";
      return 1;
    }
    WriteParSummary(db, std::cout);
    return 0;
  } catch (const std::bad_alloc&) {
    // `file` is bound outside the try block, so it can still be named here.
    std::cerr << name << ": " << base::FormatProblem({file}, base::kOutOfMemory) << '\n';
    return 3;
  }
}
