/*
 * Checks the classification against real directories in a scratch folder, and the joining of
 * configuration folders as plain text. One table drives the absolute paths, and a separate test
 * resolves a bare file name against the working directory. Expected paths are built from the
 * scratch root, so they hold wherever that folder lies.
 */
#include "par2ztt/destination.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_dir.h"

namespace par2ztt {
namespace {

using testkit::ScratchDir;

TEST(ClassifyDestination, FolderTemplateFileConfigurationOrInvalid) {
  ScratchDir dir;
  const std::string root = dir.path().string();
  std::filesystem::create_directories(dir.path() / "out");
  // A folder wins over the extension of its name.
  std::filesystem::create_directories(dir.path() / "odd.ztt");
  struct Case {
    std::string argument;
    DestinationKind kind;
    std::string folder, file;
  };
  // The folder "new" is not created, yet new/x.ztt is accepted: a template's folder need not exist
  // to be classified. Extensions match in any letter case, but the output file keeps the case
  // given.
  const Case cases[] = {
      {root + "/out", DestinationKind::kFolder, root + "/out/", root + "/out/dev.ztt"},
      {root + "/out/", DestinationKind::kFolder, root + "/out/", root + "/out/dev.ztt"},
      {root + "/odd.ztt", DestinationKind::kFolder, root + "/odd.ztt/", root + "/odd.ztt/dev.ztt"},
      {root + "/out/x.ZTT", DestinationKind::kTemplateFile, root + "/out/", root + "/out/x.ZTT"},
      {root + "/new/x.ztt", DestinationKind::kTemplateFile, root + "/new/", root + "/new/x.ztt"},
      {root + "/cfg.XML", DestinationKind::kConfigFile, "", ""},
      {root + "/cfg.txt", DestinationKind::kInvalid, "", ""},
      {root + "/missing", DestinationKind::kInvalid, "", ""},
  };
  for (const Case& c : cases) {
    const Destination d = ClassifyDestination(c.argument, "dev");
    EXPECT_EQ(d.kind, c.kind) << c.argument;
    EXPECT_EQ(d.output_folder, c.folder) << c.argument;
    EXPECT_EQ(d.output_file, c.file) << c.argument;
  }
}

TEST(ClassifyDestination, RelativeTemplateFileGetsTheCurrentFolder) {
  const Destination d = ClassifyDestination("dev.ztt", "x");
  // Taken from the process, because the result depends on where the test is started.
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(d.kind, DestinationKind::kTemplateFile);
  EXPECT_EQ(d.output_folder, cwd + "/");
  EXPECT_EQ(d.output_file, cwd + "/dev.ztt");
}

TEST(ConfigOutputFolder, BelowTheCatalogDirectory) {
  EXPECT_EQ(ConfigOutputFolder("/tools/Catalog/", "Drives/Servo"), "/tools/Catalog/Drives/Servo/");
  // The parts are joined without normalising, so an empty output directory leaves two slashes.
  EXPECT_EQ(ConfigOutputFolder("/Catalog/", ""), "/Catalog//");
}

}  // namespace
}  // namespace par2ztt
