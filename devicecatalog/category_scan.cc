// The scan of a catalog directory: category files make directories into
// categories, directories without one are transparent, and every innermost
// category takes all templates below its directory.

#include <algorithm>
#include <string_view>
#include <utility>

#include "devicecatalog/catalog_services.h"
#include "devicecatalog/category.h"
#include "devicecatalog/device.h"
#include "devicecatalog/find_files.h"
#include "outside/read_file.h"

using outside::ReadWholeFile;

namespace devicecatalog {

namespace {

// All character data below `node`, in document order.
std::string InnerText(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node n = node.first_child(); n;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != node && !n.next_sibling()) n = n.parent();
    if (!n || n == node) break;
    n = n.next_sibling();
  }
  return text;
}

std::string InDirectory(const std::string& dir, const char* name) {
  return *name ? JoinPath(dir, name) : std::string();
}

}  // namespace

bool CCategory::SetRootDirectory(const std::string& path) {
  CatalogServices& services = GetCatalogServices();
  services.Log("\n> Root catalog directory set to %s", path.c_str());
  std::vector<std::string> files = FindFiles(path, "*.ztc", 0);
  if (files.empty()) {
    services.Log("\nERR: No main category file found in %s", path.c_str());
    return false;
  }
  m_strPath = files.front();
  m_strDir = path;
  if (!LoadCategoryFile()) return false;
  return ScanDirectory();
}

bool CCategory::ScanDirectory(const std::string& dir) {
  DirectoryTrail trail;
  DirectoryKey key;
  if (GetDirectoryKey(dir.empty() ? m_strDir : dir, key)) trail.push_back(key);
  return ScanDirectory(dir, trail);
}

bool CCategory::ScanDirectory(const std::string& dir, DirectoryTrail& trail) {
  if (!dir.empty()) {
    std::vector<std::string> files = FindFiles(dir, "*.ztc", 0);
    if (!files.empty()) {
      auto category = std::make_unique<CCategory>();
      category->m_strPath = files.front();
      category->m_strDir = dir;
      // A category file that cannot be used drops the directory from the
      // tree; an enclosing innermost category still reads its templates.
      if (!category->LoadCategoryFile()) return true;
      CCategory* added = category.get();
      if (!AddElement(std::move(category))) return false;
      return added->ScanDirectory({}, trail);
    }
  }
  for (const std::string& sub :
       FindFiles(dir.empty() ? m_strDir : dir, "*.*", kFindOnlyDirectories)) {
    DirectoryKey key;
    if (!GetDirectoryKey(sub, key)) continue;
    if (std::find(trail.begin(), trail.end(), key) != trail.end()) continue;  // a link back up
    trail.push_back(key);
    bool ok = ScanDirectory(sub, trail);
    trail.pop_back();
    if (!ok) return false;
  }
  return true;
}

bool CCategory::LoadCategoryFile() {
  CatalogServices& services = GetCatalogServices();
  std::string data, error;
  pugi::xml_document document;
  if (!ReadWholeFile(m_strPath, &data, &error) ||
      !document.load_buffer_inplace(data.data(), data.size())) {
    services.Log("\n ! ERR: failed to load %s", m_strPath.c_str());
    return false;
  }
  services.Log("\n> Processing %s", m_strPath.c_str());
  pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "devicecategory") {
    services.Log("\n ! ERR: missing <devicecategory> tag in %s", m_strPath.c_str());
    return false;
  }
  m_strName = root.attribute("name").value();
  std::string caption = root.attribute("caption").value();
  m_strCaption = services.Translate(caption.empty() ? m_strName : caption);
  m_strIcon = InDirectory(m_strDir, root.attribute("icon").value());
  m_strImage = InDirectory(m_strDir, root.attribute("image").value());
  if (m_strName.empty()) {
    services.Log("\n ! ERR: category name undefined in %s", m_strPath.c_str());
    return false;
  }
  pugi::xml_node description = root.child("description");
  if (description) {
    m_strDescription = services.Translate(InnerText(description));
  } else {
    services.Log("\n ! Warn: missing category description tag in %s", m_strPath.c_str());
  }
  return true;
}

bool CCategory::LoadDevices(pugi::xml_node cloneParent) {
  if (!m_children.empty()) {
    // Only innermost categories hold devices; templates beside sub-categories are not read.
    for (auto& child : m_children) {
      if (child->m_nType == ELEMENT_CATEGORY)
        static_cast<CCategory&>(*child).LoadDevices(cloneParent);
    }
    return true;
  }
  pugi::xml_document templateDocument;  // reused for every template of this category
  for (const std::string& path : FindFiles(m_strDir, "*.ztt", kFindRecursive)) {
    auto version = std::make_unique<CDeviceVersion>(path);
    if (!version->LoadTemplate(templateDocument, cloneParent)) continue;
    if (CDevice* device = FindDevice(version->m_strName)) {
      device->AddVersion(std::move(version));
      continue;
    }
    auto device = std::make_unique<CDevice>(std::move(version));
    CDevice* added = device.get();
    if (!AddElement(std::move(device))) return false;
    RegisterDevice(added->m_strName, added);
  }
  return true;
}

}  // namespace devicecatalog
