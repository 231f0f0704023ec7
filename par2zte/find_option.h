#pragma once

// Options of a parameter file (OPT section) by name.

#include <string_view>

#include "pardb/records.h"

namespace pardb {
class ParDatabase;
}  // namespace pardb

namespace par2zte {

// The first option, in file order, whose name equals `name` without regard
// to case; nullptr when there is none or nothing is loaded.
const pardb::DBOPT* FindOption(const pardb::ParDatabase& db, std::string_view name);

}  // namespace par2zte
