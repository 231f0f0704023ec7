// The record lists and trees of a parameter file as children of the
// template's `deviceconfig` sections. Each writer returns 0, or -2 as soon as
// an element cannot be created; what was written before stays.
#pragma once

#include <pugixml.hpp>

#include "par2ztt/record_index.h"
#include "pardb/par_database.h"

namespace par2ztt {

// `enum` per run of consecutive ENUM records with one id, an `elem` per record.
int WriteEnums(const pardb::ParDatabase& db, pugi::xml_node enums);
// The menu tree as nested `menu` elements, then the page tree as nested
// `page` elements beside them.
int WriteMenus(const pardb::ParDatabase& db, const RecordIndex& index, pugi::xml_node menus);
int WriteAlarms(const pardb::ParDatabase& db, pugi::xml_node alarms);
int WritePasswords(const pardb::ParDatabase& db, pugi::xml_node passwords);
int WriteHelps(const pardb::ParDatabase& db, pugi::xml_node helps);
// Nothing without SYS records; else a `sys` per SYS record, then one per
// SYSCMD record.
int WriteSysPars(const pardb::ParDatabase& db, pugi::xml_node syspars);
int WriteUserVars(const pardb::ParDatabase& db, pugi::xml_node uservars);

}  // namespace par2ztt
