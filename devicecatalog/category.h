#pragma once
// A category: a directory with a category file (.ztc). It holds either
// sub-categories or devices, never both. The scan of the catalog directory
// (SetRootDirectory, ScanDirectory, LoadCategoryFile, LoadDevices) lives in
// category_scan.cc.

#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "devicecatalog/element.h"
#include "devicecatalog/folder_guard.h"
#include "devicecatalog/preprocessor.h"

namespace devicecatalog {

class CDevice;

class CCategory : public CElement {
 public:
  CCategory();
  ~CCategory() override;

  // Appends a child. A child of another kind than the first one is refused
  // with "non homogeneus element type" in the log and deleted.
  bool AddElement(std::unique_ptr<CElement> element);
  // Child at a zero-based index, null past the end.
  CElement* GetElementAt(int index) const;
  int GetCount() const { return static_cast<int>(m_children.size()); }

  CDevice* FindDevice(const std::string& name) const;
  void RegisterDevice(const std::string& name, CDevice* device);

  // Deletes all children (depth first); name, paths, caption, icon and image stay.
  void Clear();

  // The scan. SetRootDirectory logs the root, finds the main category file
  // in `path` and scans below it; false when there is none or it fails to load.
  // `guard` decides which folders the scan enters; the template scan of the
  // same build is given the same guard.
  bool SetRootDirectory(const std::string& path, FolderGuard& guard);
  // Scans m_strDir for child categories. False only when a child cannot be added.
  bool ScanDirectory(FolderGuard& guard);
  // Reads m_strPath: name, caption, icon, image and description.
  bool LoadCategoryFile();
  // Reads the templates of every innermost category below this one. Clones of
  // their deviceinfo elements are kept under `cloneParent`. Each real folder
  // is read once, by the path the category scan took (`guard`, the one it was
  // given), and none outside the catalog folder. Templates include files from
  // below this folder or the tools root only. `include_seen`, when given, is
  // called with each include path a template looks for, before it is read.
  bool LoadDevices(pugi::xml_node cloneParent, FolderGuard& guard,
                   const IncludeSeen& include_seen = {});

  int m_nChildType = ELEMENT_NONE;
  std::vector<std::unique_ptr<CElement>> m_children;
  std::string m_strIcon;
  std::string m_strImage;
  std::string m_strDescription;
  std::unordered_map<std::string, CDevice*> m_devices;  // not owning

 private:
  // Makes `dir` a child category when it holds a category file, otherwise
  // scans its sub-directories (an empty `dir` stands for m_strDir).
  bool ScanDirectory(const std::string& dir, FolderGuard& guard);
  struct TemplateScan;
  bool LoadDevices(pugi::xml_node cloneParent, TemplateScan& scan);
};

// Logs a folder link the scan did not follow, with the reason.
void LogLinkNotFollowed(const std::string& path, FolderGuard::Verdict verdict);

}  // namespace devicecatalog
