/*
 * Derives the name and version texts of a device from the database's version record and builds
 * identifiers from them. DescribeVersion needs a post-processed database and fails if it holds no
 * version; DeviceId then joins the version text with the file's base name and passes the result
 * through MakeIdentifier.
 */
#include "par2ztt/device_version.h"

#include <cstdint>
#include <cstring>

#include "par2ztt/record_text.h"
#include "par2ztt/text_util.h"

using pardb::DBVER;
using pardb::ParDatabase;

namespace par2ztt {

namespace {

bool IsIdentifierChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

DescribedVersion DescribeVersion(const ParDatabase& db, const std::string& par_file) {
  DescribedVersion described;
  DeviceVersion* out = &described.version;
  described.ok = true;
  if (db.m_bVersionText) {
    out->name = db.ToUtf8(Trim(db.m_strVersionText));
    out->text = out->name;
    return described;
  }
  const DBVER* version = db.GetVersion();
  if (!version) {
    described.Fail({par_file}, db.VersionProblem());
    return described;
  }
  if (db.m_bVersionNumeric) {
    // A VERN record keeps its 32-bit id in the bytes of the name.
    int32_t id = 0;
    std::memcpy(&id, version->name, sizeof id);
    out->name = FormatInt(id);
  } else {
    out->name = Utf8Field(db, version->name);
  }
  out->text = FormatInt(version->vers1) + "." + FormatInt(version->vers2);
  return described;
}

std::string MakeIdentifier(std::string_view text) {
  std::string id;
  id.reserve(text.size());
  for (char c : text) {
    if (!IsIdentifierChar(c)) continue;
    // Compares with the last kept character, so hyphens that become neighbours through dropping
    // also merge: "a- -b" gives "a-b".
    if (c == '-' && !id.empty() && id.back() == '-') continue;
    id += c;
  }
  return id;
}

std::string DeviceId(const std::string& base_name, const DeviceVersion& version) {
  std::string version_part = version.text;
  for (char& c : version_part) {
    if (c == '.') c = 'p';
  }
  // "my drive" with version "4.12" gives "CustomApp_mydrive_4p12", because the space is dropped.
  return MakeIdentifier("CustomApp_" + base_name + "_" + version_part);
}

}  // namespace par2ztt
