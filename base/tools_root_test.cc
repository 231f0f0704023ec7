#include "base/tools_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ignore_case.h"
#include "testing/files.h"
#include "testing/run_in_child.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using testkit::ScratchDir;

TEST(DeleteCatalogCaches, EveryLetterCaseOfTheNameInTheCatalogFolderOnly) {
  ScratchDir dir;
  const fs::path catalog = dir / "Catalog";
  fs::create_directories(catalog / "Drives");
  // Where the file system ignores letter case (Windows) the three spellings
  // of the cache are one file.
  int caches = 0;
  for (const char* name : {"ZTCatalog.xml", "ZTCatalog.XML", "ztcatalog.Xml"}) {
    if (!fs::exists(catalog / name)) ++caches;
    dir.Write(std::string("Catalog/") + name, name);
  }
  for (const char* name : {"ZTCatalog.LOG", "ZTCatalog.xml.bak", "Drives/ZTCatalog.xml"}) {
    dir.Write(std::string("Catalog/") + name, name);
  }
  fs::create_directories(catalog / "ZTCATALOG.XML.d");
  fs::create_directories(dir / "Other/ZTCATALOG.XML");

  const CacheDeletion deletion = DeleteCatalogCaches(catalog.string() + "/");
  EXPECT_EQ(deletion.deleted, caches);
  EXPECT_TRUE(deletion.failures.empty());
  EXPECT_FALSE(fs::exists(catalog / "ZTCatalog.xml"));
  EXPECT_FALSE(fs::exists(catalog / "ZTCatalog.XML"));
  EXPECT_FALSE(fs::exists(catalog / "ztcatalog.Xml"));
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.LOG"));
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.xml.bak"));
  EXPECT_TRUE(fs::exists(catalog / "Drives" / "ZTCatalog.xml"));
  // A folder of that name is no cache.
  EXPECT_EQ(DeleteCatalogCaches((dir / "Other").string()).deleted, 0);
  EXPECT_TRUE(fs::is_directory(dir / "Other/ZTCATALOG.XML"));
}

TEST(DeleteCatalogCaches, MissingFolderIsNoError) {
  ScratchDir dir;
  const CacheDeletion deletion = DeleteCatalogCaches((dir / "nothing").string() + "/");
  EXPECT_EQ(deletion.deleted, 0);
  EXPECT_TRUE(deletion.failures.empty());
}

// Tests run as root, who may delete anything: the user who cannot is played
// by an unprivileged child. A cache that stays is named with the reason.
TEST(DeleteCatalogCaches, CacheInAFolderWithoutWriteAccessStaysWithItsReason) {
  ScratchDir dir;
  const fs::path catalog = dir / "Catalog";
  dir.Write("Catalog/ZTCatalog.XML", "<catalog/>");
  if (const std::string why = testkit::RunInChildUnavailable(); !why.empty()) GTEST_SKIP() << why;
  const std::string said = testkit::RunInChild({.unprivileged = true}, [&] {
    const CacheDeletion deletion = DeleteCatalogCaches(catalog.string() + "/");
    std::string text = std::to_string(deletion.deleted);
    for (const std::string& failure : deletion.failures) text += "\n" + failure;
    return text;
  });
  EXPECT_EQ(said, "0\n" + (catalog / "ZTCatalog.XML").string() + ": Permission denied");
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.XML"));
}

TEST(ToolsRoot, ValueOfTheVariableAndTheCatalogBelowIt) {
  {
    const testkit::ScopedEnv tools_root("VADAVURADIZA", "/opt/tools");
    EXPECT_EQ(ToolsRoot(), "/opt/tools");
    EXPECT_EQ(CatalogDirectory(ToolsRoot()), "/opt/tools/Catalog/");
  }
  const testkit::ScopedEnv unset("VADAVURADIZA", std::nullopt);
  EXPECT_EQ(ToolsRoot(), "");
  EXPECT_EQ(CatalogDirectory(""), "/Catalog/");
  EXPECT_NE(ToolsRootUnsetMessage().find("VADAVURADIZA"), std::string::npos);
}

TEST(EqualsIgnoreCase, AsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("ZTCatalog.XML", "ztcatalog.xml"));
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
  EXPECT_FALSE(EqualsIgnoreCase("ZTCatalog.XML", "ZTCatalog.XM"));
  EXPECT_FALSE(EqualsIgnoreCase("a[", "A{"));      // '[' + 32 is '{'
  EXPECT_FALSE(EqualsIgnoreCase("\xC4", "\xE4"));  // Latin-1 letters stay apart
}

}  // namespace
}  // namespace base
