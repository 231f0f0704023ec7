#include "par2ztt/destination.h"

#include <filesystem>
#include <system_error>

#include "outside/ignore_case.h"
#include "outside/path.h"
#include "par2ztt/text_util.h"

using outside::CPath;

using outside::EqualsIgnoreCase;

namespace par2ztt {

namespace {

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

Destination ClassifyDestination(const std::string& destination, const std::string& baseName) {
  // Absolute, so the folder printed and handed to the follow-up tools is
  // usable whatever their working directory.
  // A command-line argument, so a native path.
  const CPath path = CPath::Native(destination, true, true);
  Destination result;
  result.pathName = path.PathName();
  std::error_code ec;
  if (std::filesystem::is_directory(result.pathName, ec)) {
    result.kind = DestinationKind::kFolder;
    result.outputFolder = WithTrailingSeparator(result.pathName);
    result.outputFile = result.outputFolder + baseName + ".ztt";
  } else if (EqualsIgnoreCase(path.Ext(), ".ztt")) {
    result.kind = DestinationKind::kTemplateFile;
    result.outputFolder = WithTrailingSeparator(path.DrivePath());
    result.outputFile = result.pathName;
  } else if (EqualsIgnoreCase(path.Ext(), ".xml")) {
    result.kind = DestinationKind::kConfigFile;
  }
  return result;
}

std::string ConfigOutputFolder(const std::string& catalogDir, const std::string& outputDir) {
  return catalogDir + outputDir + "/";
}

}  // namespace par2ztt
