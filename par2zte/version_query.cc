/*
 * Turns a loaded parameter file's version into an XPath query with bound values, or into text for
 * a user. VersionDescription builds on VersionQueryFor, so both choose the version kind alike and
 * depend on the order of `vars`.
 */
#include "par2zte/version_query.h"

#include <cstdint>
#include <cstring>

#include "pardb/par_database.h"

using pardb::DBVER;
using pardb::ParDatabase;

namespace par2zte {

namespace {

// The not() tests keep a text version from matching an entry that has the same description but is
// numbered.
constexpr char kTextQuery[] =
    "//Path[../parVersion[description=$description and not(release) and not(version)]]";
constexpr char kNumberedQuery[] =
    "//Path[../parVersion[description=$description and release=$release and "
    "version=$version]]";

VersionQuery Numbered(std::string description, const DBVER& version) {
  return {kNumberedQuery,
          {{"description", std::move(description)},
           {"release", std::to_string(version.vers1)},
           {"version", std::to_string(version.vers2)}}};
}

}  // namespace

std::optional<VersionQuery> VersionQueryFor(const ParDatabase& db) {
  if (db.m_bVersionText) {
    return VersionQuery{kTextQuery, {{"description", db.ToUtf8(db.m_strVersionText)}}};
  }
  const DBVER* version = db.GetVersion();
  if (version == nullptr) return std::nullopt;
  if (db.m_bVersionNumeric) {
    // A VERN record's id is kept in the name bytes.
    int32_t id = 0;
    // Copied bytewise, since the name bytes need not be aligned for an int32_t.
    std::memcpy(&id, version->name, sizeof id);
    return Numbered(std::to_string(id), *version);
  }
  // strnlen stops at the array's end, so a name that fills it needs no terminator.
  const std::string_view name(version->name, strnlen(version->name, sizeof version->name));
  return Numbered(db.ToUtf8(name), *version);
}

std::string VersionDescription(const ParDatabase& db) {
  const std::optional<VersionQuery> query = VersionQueryFor(db);
  if (!query) return "";
  // The query's values in their order: description, then release and version.
  std::string text;
  // "DM", "4" and "12" give "DM 4.12"; a text version has one value and gets no separator.
  for (std::size_t i = 0; i < query->vars.size(); ++i) {
    text += (i == 0 ? "" : i == 1 ? " " : ".") + query->vars[i].second;
  }
  return text;
}

}  // namespace par2zte
