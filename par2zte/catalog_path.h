#pragma once

// Where templates are: the catalog folder below the tools root. A template
// reference is a path relative to it; references read from files may use "\"
// or "/" as separator.

#include <string>

namespace par2zte {

// `file` relative to the catalog directory of `tools_root`, climbing out with
// ".." when `file` lies elsewhere.
std::string CatalogRelativePath(const std::string& tools_root, const std::string& file);

// The file a template reference names: catalog directory + reference, with
// "\" read as a separator and ".." parts resolved on the text.
std::string TemplateFile(const std::string& tools_root, const std::string& reference);

// True when `path` names a regular file that can be opened for reading.
// Folders, pipes and devices are no template files (a pipe would block).
bool IsReadableFile(const std::string& path);

}  // namespace par2zte
