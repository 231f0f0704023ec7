/*
 * Decides from the destination argument whether it names a folder, a template file or a
 * configuration, and works out the output paths. Folder and template destinations get both paths
 * at once; a configuration leaves them empty until ConfigOutputFolder can join the folder it names
 * to the catalog.
 */
#include "par2ztt/destination.h"

#include <filesystem>
#include <system_error>

#include "base/ignore_case.h"
#include "outside/path.h"
#include "par2ztt/text_util.h"

using outside::CPath;

using base::EqualsIgnoreCase;

namespace par2ztt {

namespace {

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

Destination ClassifyDestination(const std::string& destination, const std::string& base_name) {
  // Absolute, so the folder printed and handed to the follow-up tools is
  // usable whatever their working directory.
  // A command-line argument, so a native path.
  const CPath path = CPath::Native(destination, true, true);
  Destination result;
  result.path_name = path.PathName();
  std::error_code ec;
  // Tested before the extensions, so an existing folder called "x.ztt" is a folder. With the error
  // code, a failed query counts as "not a folder" instead of throwing.
  if (std::filesystem::is_directory(result.path_name, ec)) {
    result.kind = DestinationKind::kFolder;
    result.output_folder = WithTrailingSeparator(result.path_name);
    result.output_file = result.output_folder + base_name + ".ztt";
  } else if (EqualsIgnoreCase(path.Ext(), ".ztt")) {
    result.kind = DestinationKind::kTemplateFile;
    result.output_folder = WithTrailingSeparator(path.DrivePath());
    result.output_file = result.path_name;
  } else if (EqualsIgnoreCase(path.Ext(), ".xml")) {
    result.kind = DestinationKind::kConfigFile;
  }
  return result;
}

std::string ConfigOutputFolder(const std::string& catalog_dir, const std::string& output_dir) {
  return catalog_dir + output_dir + "/";
}

}  // namespace par2ztt
