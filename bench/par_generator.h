// Deterministic synthetic parameter files for benchmarks: the same N always
// gives the same bytes.
#pragma once

#include <iosfwd>
#include <string>

#include "base/result.h"

enum class ParShape {
  // One menu per 50 parameters; a SEQ record for every tenth parameter and a
  // MENUPOS record for every seventh.
  kSpread,
  // 200 menus; as many SEQ records and as many MENUPOS records as half the
  // parameters, so the write order and the menu positions are as large as
  // the parameter list.
  kOrdered,
};

// Writes a current-layout parameter file with `parameters` PAR records (and
// about a twentieth as many VAR records), a menu hierarchy, MENUPOS and SEQ
// records as `shape` says, limit references "P<ipa>" and events in the
// options.
void GenerateParFile(int parameters, std::ostream& out, ParShape shape = ParShape::kSpread);

// Writes the file to `path` as an atomic store, so an existing file is
// replaced whole or not at all.
base::Result WriteParFile(int parameters, const std::string& path,
                          ParShape shape = ParShape::kSpread);
