// A readable summary of a loaded and post-processed parameter file: format
// code, layout, version, counts per section and the menu tree.
#pragma once

#include <iosfwd>

namespace pardb {

class ParDatabase;

void WriteParSummary(const ParDatabase& db, std::ostream& out);

}  // namespace pardb
