// The scan of a catalog directory: category files make directories into
// categories, directories without one are transparent, and every innermost
// category takes all templates below its directory.

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/environment.h"
#include "base/read_file.h"
#include "base/result.h"
#include "base/tools_root.h"
#include "base/xml_decode.h"
#include "devicecatalog/catalog_services.h"
#include "devicecatalog/category.h"
#include "devicecatalog/device.h"
#include "devicecatalog/find_files.h"
#include "devicecatalog/folder_guard.h"

using base::ReadWholeFile;

namespace devicecatalog {

namespace {

// All character data below `node`, in document order.
std::string InnerText(pugi::xml_node node) {
  std::string text;
  // Walks the subtree without recursion: down to a first child, else on to the next sibling, else
  // up until an ancestor has one. For <a>x<b>y</b>z</a> it takes x, goes down into b for y, climbs
  // back to b and moves on to z, giving "xyz".
  for (pugi::xml_node n = node.first_child(); n;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != node && !n.next_sibling()) n = n.parent();
    // Being back at `node` means its whole subtree is done; going on would collect text from the
    // siblings of `node`.
    if (!n || n == node) break;
    n = n.next_sibling();
  }
  return text;
}

// The tools root, or empty when it is not set.
std::string ToolsRootFolder() {
  return base::EnvironmentVariable(base::ToolsRootVariable()).value_or("");
}

std::string InDirectory(const std::string& dir, const char* name) {
  // An empty name gives an empty path rather than the folder itself, so a category without an icon
  // or image attribute keeps those paths empty.
  return *name ? JoinPath(dir, name) : std::string();
}

// Reads the category file `path` and parses it, in the encoding it
// declares, into `document`, which keeps pointers into `data`. Only a plain
// file is read: a named pipe or a device in its place is refused unopened
// for reading. Fails saying what is wrong and where.
base::Result LoadXml(const std::string& path, std::string& data, pugi::xml_document& document) {
  base::Result result;
  base::FileContent content = ReadWholeFile(path);
  if (!content) return content;
  data = std::move(content.bytes);
  base::DecodedXml decoded = base::DecodeXml(data, path);
  if (!decoded) return decoded;
  if (decoded.converted) data = std::move(decoded.text);
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(
      data.data(), data.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    result.Fail(base::PlaceOf(path, data, parsed.offset), parsed.description());
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace

void LogLinkNotFollowed(const std::string& path, FolderGuard::Verdict verdict) {
  if (verdict == FolderGuard::Verdict::kOutside) {
    GetCatalogServices().Log("\n ! Warn: %s leads outside the catalog folder: not followed",
                             path.c_str());
  } else if (verdict == FolderGuard::Verdict::kSeen) {
    GetCatalogServices().Log("\n ! Warn: %s leads to a folder scanned already: not followed",
                             path.c_str());
  }
}

bool CCategory::SetRootDirectory(const std::string& path, FolderGuard& guard) {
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
  return ScanDirectory(guard);
}

bool CCategory::ScanDirectory(FolderGuard& guard) {
  return guard.Enter(m_strDir) != FolderGuard::Verdict::kEnter || ScanDirectory({}, guard);
}

bool CCategory::ScanDirectory(const std::string& dir, FolderGuard& guard) {
  // An empty `dir` means this category's own folder, whose category file is loaded already.
  // Looking for it again would make the category a child of itself.
  if (!dir.empty()) {
    std::vector<std::string> files = FindFiles(dir, "*.ztc", 0);
    if (!files.empty()) {
      auto category = std::make_unique<CCategory>();
      category->m_strPath = files.front();
      category->m_strDir = dir;
      // A category file that cannot be used drops the directory from the
      // tree; an enclosing innermost category still reads its templates.
      if (!category->LoadCategoryFile()) return true;
      // The pointer is taken before the move, as AddElement then owns the category. It may be used
      // only after AddElement returned true, because a refused child is deleted.
      CCategory* added = category.get();
      if (!AddElement(std::move(category))) return false;
      // From here the new category collects the children, with the same guard, so a folder entered
      // anywhere in the tree is not entered again.
      return added->ScanDirectory({}, guard);
    }
  }
  // Folders without a category file add no level: if a/ has none and a/b/ has one, b becomes a
  // direct child of this category.
  for (const std::string& sub :
       FindFiles(dir.empty() ? m_strDir : dir, "*.*", kFindOnlyDirectories)) {
    if (guard.Enter(sub) != FolderGuard::Verdict::kEnter) continue;
    if (!ScanDirectory(sub, guard)) return false;
  }
  return true;
}

bool CCategory::LoadCategoryFile() {
  CatalogServices& services = GetCatalogServices();
  std::string data;
  pugi::xml_document document;
  if (const base::Result loaded = LoadXml(m_strPath, data, document); !loaded) {
    services.Log("\n ! ERR: failed to load %s", m_strPath.c_str());
    // What to mend and where, on an error line of its own.
    services.Log("\n ! ERR: %s", loaded.Message().c_str());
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

struct CCategory::TemplateScan {
  FolderGuard& guard;
  std::vector<std::string> include_folders;
  const IncludeSeen& include_seen;
};

bool CCategory::LoadDevices(pugi::xml_node cloneParent, FolderGuard& guard,
                            const IncludeSeen& include_seen) {
  TemplateScan scan{guard, {m_strDir}, include_seen};
  if (std::string tools = ToolsRootFolder(); !tools.empty()) scan.include_folders.push_back(tools);
  return LoadDevices(cloneParent, scan);
}

bool CCategory::LoadDevices(pugi::xml_node cloneParent, TemplateScan& scan) {
  if (!m_children.empty()) {
    // Only innermost categories hold devices; templates beside sub-categories are not read.
    for (auto& child : m_children) {
      if (child->m_nType == ELEMENT_CATEGORY)
        static_cast<CCategory&>(*child).LoadDevices(cloneParent, scan);
    }
    return true;
  }
  pugi::xml_document templateDocument;  // reused for every template of this category
  for (const std::string& path : FindFiles(m_strDir, "*.ztt", kFindRecursive, &scan.guard)) {
    auto version = std::make_unique<CDeviceVersion>(path);
    if (!version->LoadTemplate(templateDocument, cloneParent, scan.include_folders,
                               scan.include_seen)) {
      continue;
    }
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
