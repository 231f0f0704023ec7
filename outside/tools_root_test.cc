#include "outside/tools_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "outside/ignore_case.h"
#include "testing/files.h"
#include "testing/scratch_dir.h"

namespace outside {
namespace {

namespace fs = std::filesystem;
using testkit::ScratchDir;

TEST(DeleteCatalogCaches, EveryLetterCaseOfTheNameInTheCatalogFolderOnly) {
  ScratchDir dir;
  const fs::path catalog = dir / "Catalog";
  fs::create_directories(catalog / "Drives");
  for (const char* name : {"ZTCatalog.xml", "ZTCatalog.XML", "ztcatalog.Xml", "ZTCatalog.LOG",
                           "ZTCatalog.xml.bak", "Drives/ZTCatalog.xml"}) {
    testkit::WriteFile(catalog / name, name);
  }
  fs::create_directories(catalog / "ZTCATALOG.XML.d");
  fs::create_directories(dir / "Other/ZTCATALOG.XML");

  EXPECT_EQ(DeleteCatalogCaches(catalog.string() + "/"), 3);
  EXPECT_FALSE(fs::exists(catalog / "ZTCatalog.xml"));
  EXPECT_FALSE(fs::exists(catalog / "ZTCatalog.XML"));
  EXPECT_FALSE(fs::exists(catalog / "ztcatalog.Xml"));
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.LOG"));
  EXPECT_TRUE(fs::exists(catalog / "ZTCatalog.xml.bak"));
  EXPECT_TRUE(fs::exists(catalog / "Drives" / "ZTCatalog.xml"));
  // A folder of that name is no cache.
  EXPECT_EQ(DeleteCatalogCaches((dir / "Other").string()), 0);
  EXPECT_TRUE(fs::is_directory(dir / "Other/ZTCATALOG.XML"));
}

TEST(DeleteCatalogCaches, MissingFolderIsNoError) {
  ScratchDir dir;
  EXPECT_EQ(DeleteCatalogCaches((dir / "nothing").string() + "/"), 0);
}

TEST(ToolsRoot, ValueOfTheVariableAndTheCatalogBelowIt) {
  const char* saved = getenv("VADAVURADIZA");
  // Copied because setenv and unsetenv may invalidate the pointer that getenv returned.
  const std::string restore = saved ? saved : "";
  setenv("VADAVURADIZA", "/opt/tools", 1);
  EXPECT_EQ(ToolsRoot(), "/opt/tools");
  EXPECT_EQ(CatalogDirectory(ToolsRoot()), "/opt/tools/Catalog/");
  unsetenv("VADAVURADIZA");
  // An unset variable reads as empty, and the catalog path then starts at the file system root.
  EXPECT_EQ(ToolsRoot(), "");
  EXPECT_EQ(CatalogDirectory(""), "/Catalog/");
  EXPECT_NE(ToolsRootUnsetMessage().find("VADAVURADIZA"), std::string::npos);
  // A variable that was not set before needs no restoring, since it has just been unset.
  if (saved) setenv("VADAVURADIZA", restore.c_str(), 1);
}

TEST(EqualsIgnoreCase, AsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("ZTCatalog.XML", "ztcatalog.xml"));
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
  // The shorter name is a prefix of the longer one, so a comparison that stopped at the shorter
  // length would wrongly match.
  EXPECT_FALSE(EqualsIgnoreCase("ZTCatalog.XML", "ZTCatalog.XM"));
  EXPECT_FALSE(EqualsIgnoreCase("a[", "A{"));      // '[' + 32 is '{'
  EXPECT_FALSE(EqualsIgnoreCase("\xC4", "\xE4"));  // Latin-1 letters stay apart
}

}  // namespace
}  // namespace outside
