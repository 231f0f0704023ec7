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
  std::string pathName;
  // Folder (with a trailing separator) and file of the template; for a
  // configuration they are known only once it has been read
  // (ConfigOutputFolder).
  std::string outputFolder;
  std::string outputFile;
};

Destination ClassifyDestination(const std::string& destination, const std::string& baseName);

// catalog directory + output directory + "/".
std::string ConfigOutputFolder(const std::string& catalogDir, const std::string& outputDir);

}  // namespace par2ztt
