/*
 * Runs DeleteCatalogCache on scratch folders and checks which files disappear and what count comes
 * back, including for a folder that does not exist.
 */
#include "par2ztt/catalog_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_dir.h"

namespace par2ztt {
namespace {

namespace fs = std::filesystem;
using testkit::ScratchDir;

TEST(DeleteCatalogCache, EveryLetterCaseOfTheNameInTheCatalogFolderOnly) {
  ScratchDir dir;
  const fs::path catalog = dir.path() / "Catalog";
  dir.Write("Catalog/ZTCatalog.xml", "a");
  dir.Write("Catalog/ZTCatalog.XML", "b");
  dir.Write("Catalog/ztcatalog.Xml", "c");
  dir.Write("Catalog/ZTCatalog.LOG", "log");
  dir.Write("Catalog/ZTCatalog.xml.bak", "keep");
  dir.Write("Catalog/Drives/ZTCatalog.xml", "below");
  // A folder whose name merely begins with the cache name, so comparing only the start of a name
  // would pick it up.
  fs::create_directories(catalog / "ZTCATALOG.XML.d");

  // The count of 3 needs a file system that tells letter case apart; elsewhere the three spellings
  // would be one file.
  EXPECT_EQ(DeleteCatalogCache(catalog.string() + "/"), 3);
  EXPECT_FALSE(fs::exists(catalog / "ZTCatalog.xml"));
  EXPECT_FALSE(fs::exists(catalog / "ZTCatalog.XML"));
  EXPECT_FALSE(fs::exists(catalog / "ztcatalog.Xml"));
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.LOG"));
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.xml.bak"));
  EXPECT_TRUE(fs::exists(catalog / "Drives" / "ZTCatalog.xml"));
}

TEST(DeleteCatalogCache, MissingFolderIsNoError) {
  ScratchDir dir;
  EXPECT_EQ(DeleteCatalogCache((dir.path() / "nothing").string() + "/"), 0);
}

}  // namespace
}  // namespace par2ztt
