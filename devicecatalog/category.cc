/*
 * Holds the children of a category and finds its devices by name. The first child added fixes the
 * kind that later ones must match, until Clear resets it. AddElement does not touch the name map:
 * a device is found by FindDevice only after a separate RegisterDevice call, and registering a
 * name again replaces the earlier pointer.
 */
#include "devicecatalog/category.h"

#include <utility>

#include "devicecatalog/catalog_services.h"
#include "devicecatalog/device.h"

namespace devicecatalog {

CCategory::CCategory() { m_nType = ELEMENT_CATEGORY; }

CCategory::~CCategory() { Clear(); }

bool CCategory::AddElement(std::unique_ptr<CElement> element) {
  CatalogServices& services = GetCatalogServices();
  if (m_nChildType == ELEMENT_NONE) {
    m_nChildType = element->m_nType;
  } else if (element->m_nType != m_nChildType) {
    services.Log("\n ! ERR: non homogeneus element type in category \"%s\"", m_strName.c_str());
    return false;
  }
  services.Log("\n + Added \"%s\" to category \"%s\"", element->m_strName.c_str(),
               m_strName.c_str());
  m_children.push_back(std::move(element));
  return true;
}

CElement* CCategory::GetElementAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_children.size()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}

CDevice* CCategory::FindDevice(const std::string& name) const {
  auto it = m_devices.find(name);
  return it == m_devices.end() ? nullptr : it->second;
}

void CCategory::RegisterDevice(const std::string& name, CDevice* device) {
  m_devices[name] = device;
}

void CCategory::Clear() {
  // Depth first, so a deep tree is torn down child by child.
  for (auto& child : m_children) {
    if (child->m_nType == ELEMENT_CATEGORY) static_cast<CCategory&>(*child).Clear();
  }
  // The map holds raw pointers into m_children, so it is emptied before the children are deleted.
  m_devices.clear();
  m_children.clear();
  m_nChildType = ELEMENT_NONE;
}

}  // namespace devicecatalog
