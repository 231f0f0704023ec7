// Which device version a parameter file describes, in the texts the template,
// the conversion configuration, the auxiliary file names and the network
// tool use.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "pardb/par_database.h"

namespace par2ztt {

struct DeviceVersion {
  // Device name: the VER record's name, or the decimal id of a VERN record,
  // or the text of a VERSION record.
  std::string name;
  // "vers1.vers2" ("4.12"); for a VERSION record its text.
  std::string text;
};

struct DescribedVersion : base::Result {
  DeviceVersion version;
};

// The version of a post-processed file. A VERSION record wins over VER and
// VERN, as it does when par2zte looks a template up. Fails at the file when it
// has none of them.
DescribedVersion DescribeVersion(const pardb::ParDatabase& db, const std::string& par_file);

// Keeps A-Z, a-z, 0-9, "-", "." and "_" and drops every other byte. A run of
// "-" is kept as one, because the identifier also goes into an XML comment,
// which cannot hold "--".
std::string MakeIdentifier(std::string_view text);

// "CustomApp_<base name>_<vers1>p<vers2>" as an identifier: the prefix of
// the template's names for the catalog.
std::string DeviceId(const std::string& base_name, const DeviceVersion& version);

}  // namespace par2ztt
