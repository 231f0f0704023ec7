/*
 * Collects one device's versions and tracks the highest; m_highest stays valid through later
 * additions and sorting because the vector moves just the owning pointers.
 */
#include "devicecatalog/device.h"

#include <algorithm>
#include <utility>

namespace devicecatalog {

CDevice::CDevice(std::unique_ptr<CDeviceVersion> first) {
  m_nType = ELEMENT_DEVICE;
  m_strName = first->m_strName;
  m_strCaption = first->m_strCaption;
  AddVersion(std::move(first));
}

void CDevice::AddVersion(std::unique_ptr<CDeviceVersion> version) {
  if (!m_highest || !version->IsLowerOrEqual(*m_highest)) {
    m_highest = version.get();
    m_strDefaultVersion = version->m_strVersion;
  }
  m_versions.push_back(std::move(version));
}

void CDevice::SortVersions() {
  // Reversing first makes the stable sort leave equal versions last added first.
  std::reverse(m_versions.begin(), m_versions.end());
  std::stable_sort(m_versions.begin(), m_versions.end(), [](const auto& a, const auto& b) {
    return !b->IsLowerOrEqual(*a);  // a < b
  });
}

}  // namespace devicecatalog
