// Deterministic synthetic parameter files for benchmarks: the same N always
// gives the same bytes.
#pragma once

#include <iosfwd>
#include <string>

// Writes a current-layout parameter file with `parameters` PAR records (and
// about a twentieth as many VAR records), a menu hierarchy with one menu per
// 50 parameters, MENUPOS and SEQ records, limit references "P<ipa>" and
// events in the options.
void GenerateParFile(int parameters, std::ostream& out);

// Writes the file to `path` through a temporary file beside it, so an
// existing file is replaced whole or not at all. False with `error` set.
bool WriteParFile(int parameters, const std::string& path, std::string* error);
