#include "devicecatalog/device.h"

#include <utility>

namespace devicecatalog {

CDevice::CDevice(std::unique_ptr<CDeviceVersion> first) {
  m_nType = ELEMENT_DEVICE;
  m_strName = first->m_strName;
  m_strCaption = first->m_strCaption;
  AddVersion(std::move(first));
}

void CDevice::AddVersion(std::unique_ptr<CDeviceVersion> version) {
  for (auto it = m_versions.begin(); it != m_versions.end(); ++it) {
    if (version->IsLowerOrEqual(**it)) {
      m_versions.insert(it, std::move(version));
      return;
    }
  }
  // Highest so far: the first template read with the highest version is the default.
  m_strDefaultVersion = version->m_strVersion;
  m_versions.push_back(std::move(version));
}

}  // namespace devicecatalog
