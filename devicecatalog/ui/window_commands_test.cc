// devicecatalog select and view, run as child processes as a script runs
// them: exit codes, --dump output and screenshots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "devicecatalog/catalog_fixture.h"
#include "testing/files.h"
#include "testing/programs.h"
#include "testing/scratch_dir.h"

namespace devicecatalog {
namespace {

using testkit::ScratchDir;

base::ProcessResult Tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {DEVICECATALOG_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  base::ProcessOptions options;
  options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
  return testkit::RunProgram(argv, options);
}

constexpr const char* kCategories =
    "Device catalog/\n  Drives/\n    Inverters/\n    Servo drives/\n";

TEST(WindowCommandsTest, DumpShowsWhatTheWindowShows) {
  ScratchDir dir;
  testing::WriteExampleCatalog(dir);
  const std::string d = dir.path().string();
  const std::string defaults =
      std::string(testing::kVx32Row) + testing::kVxcRow + testing::kDm411Row + testing::kDm6Row;
  const std::string all = std::string(testing::kVx30Row) + testing::kVx32Row + testing::kVxcRow +
                          testing::kDm410Row + testing::kDm411Row + testing::kDm6Row;
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // select: mask 0 is query mode, the view lists every default version.
      {{"select", "--dump", d}, "--\n" + defaults},
      {{"select", "--dump", "--mode", "0xC", d}, "--\n" + all},
      {{"select", "--dump", d, "//deviceinfo[@deviceid='5001']"},
       std::string("--\n") + testing::kVx32Row},
      // Display mode: the categories; the view is empty until one is chosen.
      {{"select", "--dump", "--mode", "1", d}, std::string(kCategories) + "--\n"},
      // None of the mode bits: display mode.
      {{"select", "--dump", "--mode", "8", d}, std::string(kCategories) + "--\n"},
      {{"view", "--dump", d, "//deviceinfo"}, defaults},
      {{"view", "--dump", "--all-versions", d, "//deviceinfo"}, all},
      {{"view", "--dump", d, "//category[@name='Servo']//deviceinfo"},
       std::string(testing::kDm411Row) + testing::kDm6Row},
      // Without location groups the tree lists the devices at the top level,
      // sorted.
      {{"view", "--dump", "--tree", "--small-icons", d, "//deviceinfo"},
       std::string(testing::kDm411Row) + testing::kDm6Row + testing::kVxcRow + testing::kVx32Row},
      {{"view", "--dump", d, "//category"}, ""},
  };
  for (const auto& c : cases) {
    base::ProcessResult result = Tool(c.args);
    EXPECT_EQ(result.exit_code, 0) << c.args[2] << " " << result.err;
    EXPECT_EQ(result.out, c.out) << c.args.back();
  }
}

TEST(WindowCommandsTest, SpecialFilesWhereIconsAreNamedShowNoIconAndNeverWait) {
  // A pipe without a writer where a category and its devices name their
  // icon, a folder where another one is named.
  ScratchDir dir;
  testing::WriteExampleCatalog(dir);
  const std::filesystem::path servo_icon = dir / "Drives/Servo/servo.bmp";
  const std::filesystem::path inverters_icon = dir / "Drives/Inverters/inverters.bmp";
  std::filesystem::remove(servo_icon);
  ASSERT_EQ(::mkfifo(servo_icon.c_str(), 0600), 0);
  std::filesystem::remove(inverters_icon);
  std::filesystem::create_directory(inverters_icon);
  const std::string d = dir.path().string();
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"select", "--dump", "--mode", "1", d}, std::string(kCategories) + "--\n"},
      {{"view", "--dump", "--tree", d, "//deviceinfo"},
       std::string(testing::kDm411Row) + testing::kDm6Row + testing::kVxcRow + testing::kVx32Row},
      {{"view", "--dump", d, "//deviceinfo"},
       std::string(testing::kVx32Row) + testing::kVxcRow + testing::kDm411Row + testing::kDm6Row},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {DEVICECATALOG_TOOL};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    base::ProcessOptions options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    options.time_limit = std::chrono::seconds(20);
    base::ProcessResult result = testkit::RunProgram(argv, options);
    EXPECT_FALSE(result.timed_out) << c.args[0];
    EXPECT_EQ(result.exit_code, 0) << c.args[0] << " " << result.err;
    EXPECT_EQ(result.out, c.out) << c.args[0];
  }
}

TEST(WindowCommandsTest, TheExampleCatalogWithoutTemplates) {
  // The shipped example holds categories only; it is copied, so that the
  // load writes its cache and log into the scratch folder.
  ScratchDir dir;
  std::filesystem::copy(testkit::ExampleFile("Catalog"), dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string d = dir.path().string();
  base::ProcessResult select = Tool({"select", "--dump", "--mode", "1", d});
  EXPECT_EQ(select.exit_code, 0) << select.err;
  // Only categories that lead to something are written: Drives holds the
  // two empty ones, which are left out.
  EXPECT_EQ(select.out, "Device catalog/\n  Drives/\n--\n");
  base::ProcessResult view = Tool({"view", "--dump", d, "//deviceinfo"});
  EXPECT_EQ(view.exit_code, 0) << view.err;
  EXPECT_EQ(view.out, "");
}

TEST(WindowCommandsTest, UsageErrorsAndFailedLoads) {
  ScratchDir dir;
  testing::WriteSmallCatalog(dir);
  const std::string d = dir.path().string();
  ScratchDir empty;
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // a line standard error must hold
  } cases[] = {
      {{"select", "--dump", "--mode", "zz", d},
       2,
       "devicecatalog: --mode needs a number, got 'zz'"},
      {{"select", "--dump", "--screenshot", "x.png", d},
       2,
       "devicecatalog: --dump and --screenshot exclude each other"},
      {{"select", "--dump", d, "//deviceinfo["}, 2, "devicecatalog: invalid XPath '//deviceinfo['"},
      {{"view", "--dump", d, "count(//deviceinfo)"},
       2,
       "devicecatalog: XPath 'count(//deviceinfo)' does not select nodes"},
      {{"view", "--dump"}, 2, "ARGS is required"},
      {{"view", "--dump", "a", "b", "c"}, 2, ""},
      {{"select", "--dump", empty.path().string(), "//deviceinfo"},
       1,
       "ERR: No main category file found in " + empty.path().string()},
  };
  for (const auto& c : cases) {
    base::ProcessResult result = Tool(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args.back() << "\n" << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << c.args.back();
  }
}

TEST(WindowCommandsTest, ScreenshotsOnceFilled) {
  ScratchDir dir;
  testing::WriteExampleCatalog(dir);
  const std::string d = dir.path().string();
  const struct {
    std::vector<std::string> args;
    const char* name;
  } cases[] = {
      {{"select", "--mode", "1", d}, "select.png"},
      {{"view", "--tree", d, "//deviceinfo"}, "view.png"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    const std::string file = (dir / c.name).string();
    args.insert(args.begin() + 1, {"--screenshot", file});
    base::ProcessResult result = Tool(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testkit::ReadFile(file).substr(0, 8), "\x89PNG\r\n\x1a\n") << c.name;
  }
  // A screenshot that cannot be written is no success.
  base::ProcessResult unwritable =
      Tool({"view", "--screenshot", (dir / "no/such/folder.png").string(), d, "//deviceinfo"});
  EXPECT_EQ(unwritable.exit_code, 1);
  EXPECT_NE(unwritable.err.find("cannot write the screenshot"), std::string::npos);
}

}  // namespace
}  // namespace devicecatalog
