#pragma once
// One template file: one version of one device.

#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "devicecatalog/element.h"
#include "devicecatalog/preprocessor.h"

namespace devicecatalog {

class CDeviceVersion : public CElement {
 public:
  // `template_path` is kept as it is; m_strDir is its directory with a
  // trailing separator (letter case kept: the file system may tell cases apart).
  explicit CDeviceVersion(const std::string& template_path);
  // Removes the deviceinfo clone from the document unless it was handed over.
  ~CDeviceVersion() override;

  // True when this version is lower than or equal to `other`, comparing the
  // four numeric parts most significant first.
  bool IsLowerOrEqual(const CDeviceVersion& other) const;

  // Reads m_strPath through the preprocessor into `templateDocument` (one
  // document reused for all templates of a category), keeps a completed clone
  // of /devicetemplate/deviceinfo as the last child of `cloneParent` and
  // fills name, caption, version and numeric version. Failures are logged
  // ("failed to load", "missing <deviceinfo> tag") and return false.
  // `include_seen`, when given, is called with each include path the template
  // looked for, also when it fails.
  bool LoadTemplate(pugi::xml_document& templateDocument, pugi::xml_node cloneParent,
                    const std::vector<std::string>& include_folders = {},
                    const IncludeSeen& include_seen = {});

  // Takes the clone out of this version's care, e.g. after moving it into
  // the catalog document.
  pugi::xml_node ReleaseDeviceInfo();

  std::string m_strVersion;
  pugi::xml_node m_pDeviceInfo;  // the clone; empty before LoadTemplate
  std::array<std::int32_t, 4> m_nNumericVer{};
};

// "1.10.3" -> {1, 10, 3, 0}: pieces between dots (empty ones skipped), each
// converted from its leading decimal digits (none gives 0), at most four.
std::array<std::int32_t, 4> ParseNumericVersion(const std::string& text);

}  // namespace devicecatalog
