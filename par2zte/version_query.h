#pragma once

// The query that finds a template in a lookup file by the parameter file's
// version. The version's texts are bound as XPath variables, so an apostrophe
// or a bracket in a version name is compared as a character and can never
// change the query.

#include <optional>
#include <string>

#include "outside/ko_xml.h"

namespace pardb {
class ParDatabase;
}  // namespace pardb

namespace par2zte {

struct VersionQuery {
  std::string xpath;
  outside::XPathVars vars;
};

// In this order: an extended version text (VERSION record) matches a
// `parVersion` with that `description` and neither `release` nor `version`;
// a numeric version (VERN) matches its id, vers1 and vers2; a named version
// (VER) its name, vers1 and vers2. Nullopt when the file has no usable
// version.
std::optional<VersionQuery> VersionQueryFor(const pardb::ParDatabase& db);

// The version as a user reads it: "DM500 V5.00" (a text version), "4242
// 1.2" (numeric), "DM 4.12" (named); empty when there is none.
std::string VersionDescription(const pardb::ParDatabase& db);

}  // namespace par2zte
