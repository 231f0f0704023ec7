#pragma once
// A device: the versions of one template name inside one category.

#include <memory>
#include <string>
#include <vector>

#include "devicecatalog/device_version.h"
#include "devicecatalog/element.h"

namespace devicecatalog {

class CDevice : public CElement {
 public:
  // Takes name and caption from `first` and adds it as the first version.
  explicit CDevice(std::unique_ptr<CDeviceVersion> first);

  // Inserts `version` before the first version it is lower than or equal to,
  // so the list stays ascending and an equal version goes in front. Appended
  // at the tail it becomes the default version.
  void AddVersion(std::unique_ptr<CDeviceVersion> version);

  std::vector<std::unique_ptr<CDeviceVersion>> m_versions;  // ascending
  std::string m_strDefaultVersion;
};

}  // namespace devicecatalog
