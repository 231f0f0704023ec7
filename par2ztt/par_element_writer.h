// One `par` element per parameter: its attributes, its menu memberships and
// its events, plus the `command` element of each command type.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "par2ztt/record_index.h"
#include "pardb/par_database.h"

namespace par2ztt {

// The template's name of a type code; `par` supplies the extended-string
// length (code 20) and the command flag (codes 100 and above).
std::string TypeName(int code, const pardb::DBPARS& par);

// Sets the attributes of `element` from `par`, in the template's order, then
// appends its `menu` children and its event attributes. Returns 0, or -2 when
// a `menu` element cannot be created.
int WriteParElement(const pardb::ParDatabase& db, const RecordIndex& index,
                    const pardb::DBPARS& par, pugi::xml_node element);

// Appends the `command` of command type `type` under `commands`: id, value
// and description of the first ENUM record with that id. A type without an
// ENUM record gets only its id, so nothing is claimed that the file does not
// say. Returns 0, or -2 when the element cannot be created.
int WriteCommand(const pardb::ParDatabase& db, const RecordIndex& index, int type,
                 pugi::xml_node commands);

}  // namespace par2ztt
