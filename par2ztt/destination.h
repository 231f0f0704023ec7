// Where a template goes, from the destination argument: an existing folder,
// a template file ending in ".ztt", or a conversion configuration ending in
// ".xml" (extensions in any letter case), tried in that order.
#pragma once

#include <string>

namespace par2ztt {

enum class DestinationKind { kFolder, kTemplateFile, kConfigFile, kInvalid };

struct Destination {
  DestinationKind kind = DestinationKind::kInvalid;
  // Full path of the destination argument.
  std::string path_name;
  // Folder (with a trailing separator) and file of the template; for a
  // configuration they are known only once it has been read
  // (ConfigOutputFolder).
  std::string output_folder;
  std::string output_file;
};

Destination ClassifyDestination(const std::string& destination, const std::string& base_name);

// catalog directory + output directory + "/".
std::string ConfigOutputFolder(const std::string& catalog_dir, const std::string& output_dir);

}  // namespace par2ztt
