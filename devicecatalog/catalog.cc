#include "devicecatalog/catalog.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>

#include "base/atomic_file.h"
#include "base/read_file.h"
#include "base/xml_attribute.h"
#include "base/xml_safe.h"
#include "devicecatalog/catalog_cache.h"
#include "devicecatalog/catalog_fingerprint.h"
#include "devicecatalog/catalog_services.h"
#include "devicecatalog/device.h"
#include "devicecatalog/folder_guard.h"

using base::SetAttribute;

namespace devicecatalog {

namespace {

// The root as an absolute path with "." and ".." resolved; a trailing
// separator stays, so the log shows the root as the caller wrote it.
std::string FullRootPath(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path full = root.empty() ? fs::current_path(ec) : fs::absolute(root, ec);
  if (ec) return root;
  return full.lexically_normal().string();
}

void WriteDevice(CDevice& device, pugi::xml_node categoryElement, std::size_t prefix_length) {
  pugi::xml_node element = categoryElement.append_child("device");
  element.append_attribute("name") = device.m_strName.c_str();
  element.append_attribute("caption") = device.m_strCaption.c_str();
  element.append_attribute("id") = device.m_nId;
  element.append_attribute("defaultVersion") = device.m_strDefaultVersion.c_str();
  device.SortVersions();
  for (auto& version : device.m_versions) {
    if (!version->m_pDeviceInfo) continue;
    pugi::xml_node info = version->ReleaseDeviceInfo();
    const std::string& path = version->m_strPath;
    SetAttribute(info, "template", path.c_str() + std::min(prefix_length, path.size()));
    if (version->m_strVersion == device.m_strDefaultVersion) {
      SetAttribute(info, "isDefaultVersion", "1");
    } else {
      // Only the catalog decides the default: a marker copied from the
      // template would show an older version as the default one.
      info.remove_attribute("isDefaultVersion");
    }
    // The clone normally waits in the same document; a move costs nothing then.
    if (!element.append_move(info)) {
      element.append_copy(info);
      info.parent().remove_child(info);
    }
  }
}

// Counts the elements of a catalog document without recursion, so a deeply
// nested cache file cannot exhaust the stack.
class CatalogCounter : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& node) override {
    std::string_view name = node.name();
    if (name == "category") {
      ++summary.categories;
    } else if (name == "device") {
      ++summary.devices;
    } else if (name == "deviceinfo" && std::string_view(node.parent().name()) == "device") {
      ++summary.versions;
    }
    return true;
  }
  CatalogSummary summary;
};

std::string FingerprintPath(const std::string& cache_path) {
  return (std::filesystem::path(cache_path).parent_path() / kFingerprintFileName).string();
}

// Empty when the fingerprint beside the cache still matches the files
// below `full_root`.
std::string StaleCacheReason(const std::string& cache_path, const std::string& full_root) {
  const base::FileContent stored = base::ReadWholeFile(FingerprintPath(cache_path));
  if (!stored) return "no fingerprint of the files it was built from (" + stored.Message() + ")";
  return FingerprintMismatch(stored.bytes, full_root);
}

}  // namespace

CCatalog::~CCatalog() {
  // The versions' clones live in the document: drop the model first.
  m_root.Clear();
}

bool CCatalog::Build(const std::string& root, const std::string& cache_path) {
  CatalogServices& services = GetCatalogServices();
  m_root.Clear();
  m_lastSource = CatalogSummary::Source::Failed;
  m_cacheError.clear();
  try {
    m_pDocument = std::make_shared<pugi::xml_document>();
    if (m_bUseCache && !cache_path.empty()) {
      if (LoadCache(cache_path, *m_pDocument)) {
        std::string stale = StaleCacheReason(cache_path, FullRootPath(root));
        if (stale.empty()) {
          services.Log("\nCatalog reloaded from cache: %s\n", cache_path.c_str());
          m_lastSource = CatalogSummary::Source::Cache;
          return true;
        }
        services.Log("\n> Cache out of date, building afresh: %s", stale.c_str());
        m_pDocument = std::make_shared<pugi::xml_document>();
      } else {
        services.Log("\nWARNING: can not reload catalog from cache: %s\n", cache_path.c_str());
      }
    }
    bool built = BuildFromDirectory(FullRootPath(root), cache_path);
    if (built) m_lastSource = CatalogSummary::Source::Built;
    return built;
  } catch (const std::exception& e) {
    // Only memory exhaustion is expected here; the host must never see it.
    m_root.Clear();
    if (m_pDocument) m_pDocument->reset();
    services.Log("\n ! SYSTEM ERR: %s", e.what());
    return false;
  }
}

bool CCatalog::BuildFromDirectory(const std::string& full_root, const std::string& cache_path) {
  GetCatalogServices().SetNextElementId(1);
  // The root keeps an id no build hands out, so "//category[@id=N]" stays unique
  // however many catalog objects the process has created.
  m_root.m_nId = 0;
  pugi::xml_document& document = *m_pDocument;
  // Deviceinfo clones wait here until they are written into their device.
  pugi::xml_node waiting = document.append_child("waiting");
  auto drop_model = [&]() {
    m_root.Clear();
    document.remove_child(waiting);
  };

  // Every folder is described as the scan enters it, before a file in it is
  // read: a file changed later, during the build or after it, no longer
  // matches its description.
  CatalogFingerprint fingerprint(full_root);
  FolderGuard guard(full_root, LogLinkNotFollowed,
                    [&](const std::string& folder) { fingerprint.AddFolder(folder); });
  // Includes are described as a template looks for them, before they are read.
  IncludeSeen include_seen = [&](const std::string& path) { fingerprint.AddFile(path); };
  if (!m_root.SetRootDirectory(full_root, guard) ||
      !m_root.LoadDevices(waiting, guard, include_seen)) {
    drop_model();
    return false;
  }
  pugi::xml_node declaration = document.prepend_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node catalog = document.append_child("catalog");
  std::size_t prefix_length = full_root.size() + (full_root.ends_with('/') ? 0 : 1);
  bool written = WriteCategory(m_root, catalog, prefix_length);
  // Template paths are file system names, which may hold any bytes; the
  // document the host reads and the cache stay well-formed UTF-8.
  base::MakeXmlSafe(catalog);
  drop_model();
  if (!written) return false;
  // A cache that cannot be saved costs the next load a rebuild, and the
  // templates stay visible; the log and the summary say why. A file that
  // changed while the build ran may be shown in either version: no cache
  // then, the next load builds again. The fingerprint goes second: a cache
  // with an older fingerprint is rebuilt.
  if (m_bUseCache && !cache_path.empty()) {
    if (std::string changed = fingerprint.Mismatch(); !changed.empty()) {
      m_cacheError = "the files changed while the catalog was built (" + changed + ")";
    } else if (base::Result saved = SaveCache(document, cache_path); !saved) {
      m_cacheError = saved.Message();
    } else if (base::Result stored = base::WriteFileAtomically(
                   FingerprintPath(cache_path), fingerprint.Text(), base::LinkRule::kReplaceLink);
               !stored) {
      m_cacheError = stored.Message();
    }
    if (!m_cacheError.empty()) {
      GetCatalogServices().Log("\n ! SYSTEM ERR: cache not saved: %s", m_cacheError.c_str());
    }
  }
  return true;
}

bool CCatalog::WriteCategory(CCategory& category, pugi::xml_node parent,
                             std::size_t prefix_length) {
  if (category.m_children.empty()) return true;
  pugi::xml_node element = parent.append_child("category");
  if (!element) return false;
  element.append_attribute("id") = category.m_nId;
  element.append_attribute("name") = category.m_strName.c_str();
  element.append_attribute("caption") = category.m_strCaption.c_str();
  element.append_attribute("icon") = category.m_strIcon.c_str();
  element.append_attribute("image") = category.m_strImage.c_str();
  for (int i = 0; i < category.GetCount(); ++i) {
    CElement* child = category.GetElementAt(i);
    if (child->m_nType == ELEMENT_CATEGORY) {
      if (!WriteCategory(static_cast<CCategory&>(*child), element, prefix_length)) return false;
    } else if (child->m_nType == ELEMENT_DEVICE) {
      WriteDevice(static_cast<CDevice&>(*child), element, prefix_length);
    }
  }
  return true;
}

CatalogSummary CCatalog::Summary() const {
  CatalogCounter counter;
  counter.summary.source = m_lastSource;
  counter.summary.cache_error = m_cacheError;
  if (m_pDocument) m_pDocument->traverse(counter);
  return counter.summary;
}

}  // namespace devicecatalog
