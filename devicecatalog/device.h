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

  // Adds `version`. A version higher than every one before it becomes the
  // default version (so of equal highest versions the first one read wins).
  void AddVersion(std::unique_ptr<CDeviceVersion> version);

  // Puts m_versions in ascending order, equal versions the last added first
  // (the order of inserting each in front of the first one it is lower than
  // or equal to). Sorting once keeps a device with many versions from costing
  // the square of their number.
  void SortVersions();

  std::vector<std::unique_ptr<CDeviceVersion>> m_versions;  // as added until SortVersions
  std::string m_strDefaultVersion;

 private:
  const CDeviceVersion* m_highest = nullptr;  // the default version's entry
};

}  // namespace devicecatalog
