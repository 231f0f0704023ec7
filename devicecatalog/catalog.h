#pragma once
// The catalog held by one automation object: the root category while a
// build runs, and the catalog document that stays afterwards:
//   <?xml version='1.0' encoding='UTF-8'?>
//   <catalog><category id name caption icon image>
//     <category ...>... <device name caption id defaultVersion>
//       <deviceinfo ... id template [isDefaultVersion="1"]> ... <sections .../>
// A build reloads the cache file when allowed, otherwise scans the directory,
// writes the document and saves it as the cache.

#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "devicecatalog/category.h"

namespace devicecatalog {

struct CatalogSummary {
  enum class Source { None, Built, Cache, Failed };
  Source source = Source::None;  // outcome of the last Build
  int categories = 0;            // counted in the document
  int devices = 0;
  int versions = 0;
  // Why the cache the build was to write was not written; empty otherwise.
  std::string cache_error;
};

class CCatalog {
 public:
  CCatalog() = default;
  ~CCatalog();
  CCatalog(const CCatalog&) = delete;
  CCatalog& operator=(const CCatalog&) = delete;

  // Loads the cache at `cache_path` when the cache is in use, else (or when it
  // fails to load) builds from `root` (empty: the current directory) and
  // saves the cache there unless the cache is off or `cache_path` is empty. Progress and errors go
  // to the catalog log. False when the build failed (no main category file,
  // or a category could not take a child); the document then holds nothing
  // or a partial catalog.
  bool Build(const std::string& root, const std::string& cache_path);

  // Writes `category` with its subtree below `parent`; a category without
  // children is left out. Moves the versions' deviceinfo clones into place;
  // `prefix_length` characters are cut from template paths.
  static bool WriteCategory(CCategory& category, pugi::xml_node parent, std::size_t prefix_length);

  // Null until the first Build; replaced at every Build, so callers holding
  // the old pointer keep the old document alive.
  const std::shared_ptr<pugi::xml_document>& Document() const { return m_pDocument; }
  CatalogSummary Summary() const;

  bool m_bUseCache = true;
  CCategory m_root;
  std::shared_ptr<pugi::xml_document> m_pDocument;

 private:
  bool BuildFromDirectory(const std::string& full_root, const std::string& cache_path);
  CatalogSummary::Source m_lastSource = CatalogSummary::Source::None;
  std::string m_cacheError;
};

}  // namespace devicecatalog
