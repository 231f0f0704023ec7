#include "frontend/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "testing/files.h"
#include "testing/scratch_dir.h"
#include "testing/system.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// The settings file in `folder`, joined with the system's separator as the
// code under test joins it ("/cfg\\Par2zttW_ORN.ini" on Windows).
std::string SettingsIn(const fs::path& folder) { return (folder / "Par2zttW_ORN.ini").string(); }

TEST(SettingsFilePath, FollowsTheConfigFolderRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, SettingsIn("/cfg")},
      {{{"HOME", "/home/u"}}, SettingsIn(fs::path("/home/u") / ".config")},
      // Set but empty counts as unset.
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, SettingsIn(fs::path("/home/u") / ".config")},
      {{}, SettingsIn("/opt/tools/ConversionTools")},
      {{{"HOME", ""}}, SettingsIn("/opt/tools/ConversionTools")},
  };
  for (const Case& c : cases) {
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(SettingsFilePath(lookup, "/opt/tools/ConversionTools").string(), c.expected)
        << c.expected;
  }
}

TEST(SettingsFilePath, ReadsTheProcessEnvironment) {
  // The variables are put back as they were for the tests that follow.
  testkit::ScopedEnv config("XDG_CONFIG_HOME", "/from/env");
  testkit::ScopedEnv home("HOME", std::nullopt);
  EXPECT_EQ(SettingsFilePath(ProcessEnvironment, "/p").string(), SettingsIn("/from/env"));
  testkit::SetEnv("XDG_CONFIG_HOME", std::nullopt);
  testkit::SetEnv("HOME", "/home/env");
  EXPECT_EQ(SettingsFilePath(ProcessEnvironment, "/p").string(),
            SettingsIn(fs::path("/home/env") / ".config"));
  testkit::SetEnv("HOME", std::nullopt);
  EXPECT_EQ(SettingsFilePath(ProcessEnvironment, "/p").string(), SettingsIn("/p"));
}

TEST(ParseSettings, ReadsTheThreeKeysOfSectionFields) {
  struct Case {
    const char* name;
    std::string text;
    RememberedFields expected;
  };
  // Paths longer than 259 characters come back whole: cut, the next Convert
  // would use a path the user never chose.
  const std::string long300(300, 'a');
  const std::string umlauts = std::string(258, 'b') + "\xC3\xA4\xC3\xB6\xC3\xBC";
  const std::string long_path = "/" + std::string(4000, 'd') + "/a.par";
  const Case cases[] = {
      {"empty file", "", {}},
      {"all keys",
       "[FIELDS]\nParametersFile=/p/a.par\nConfigurationFile=/c/conv.xml\n"
       "ZteDestinationFolder=/out\n",
       {"/p/a.par", "/c/conv.xml", "/out"}},
      {"names in any case, CRLF lines",
       "[fields]\r\nparametersfile=/p/a b.par\r\nCONFIGURATIONFILE=/c/\"q\".xml\r\n",
       {"/p/a b.par", "/c/\"q\".xml", ""}},
      {"other sections and keys are not read",
       "[OTHER]\nParametersFile=/wrong\n[FIELDS]\n; ParametersFile=/comment\nFoo=1\n"
       "ParametersFile=/right\n[NEXT]\nConfigurationFile=/wrong\n",
       {"/right", "", ""}},
      {"value taken as written, also with = and blanks",
       "[FIELDS]\n ParametersFile = a=b \n",
       {" a=b ", "", ""}},
      {"first of two keys wins",
       "[FIELDS]\nParametersFile=/1\nParametersFile=/2\n",
       {"/1", "", ""}},
      {"more than 259 characters", "[FIELDS]\nParametersFile=" + long300 + "\n", {long300, "", ""}},
      {"more than 259 characters, some of them two bytes",
       "[FIELDS]\nZteDestinationFolder=" + umlauts,
       {"", "", umlauts}},
      {"a path of 4,000 characters",
       "[FIELDS]\nConfigurationFile=" + long_path + "\n",
       {"", long_path, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSettings(c.text), c.expected) << c.name;
}

TEST(UpdateSettings, SetsTheKeysAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const RememberedFields fields{"/p/a b.par", "/c/\"q\".xml", ""};
  const Case cases[] = {
      {"new file", "",
       "[FIELDS]\nParametersFile=/p/a b.par\nConfigurationFile=/c/\"q\".xml\n"
       "ZteDestinationFolder=\n"},
      {"section added after other content", "[OTHER]\nx=1",
       "[OTHER]\nx=1\n[FIELDS]\nParametersFile=/p/a b.par\nConfigurationFile=/c/\"q\".xml\n"
       "ZteDestinationFolder=\n"},
      {"keys replaced in place, other keys and sections kept",
       "; remembered\n[fields]\nzteDestinationFolder=/old\nExtra=keep\nParametersFile=/old\n"
       "\n[OTHER]\nParametersFile=/not-mine\n",
       "; remembered\n[fields]\nZteDestinationFolder=\nExtra=keep\nParametersFile=/p/a b.par\n"
       "ConfigurationFile=/c/\"q\".xml\n\n[OTHER]\nParametersFile=/not-mine\n"},
  };
  for (const Case& c : cases) {
    const SettingsText text = UpdateSettings(c.before, fields);
    ASSERT_TRUE(text) << c.name << ": " << text.Message();
    EXPECT_EQ(text.text, c.after) << c.name;
    EXPECT_EQ(ParseSettings(text.text), fields) << c.name;
  }
}

TEST(UpdateSettings, RefusesAValueWithALineEnd) {
  // Stored as it is, the second line would become a key of its own.
  const SettingsText text =
      UpdateSettings("", {"/a.par\nConfigurationFile=/evil.xml", "/c.xml", ""});
  EXPECT_FALSE(text);
  EXPECT_EQ(text.Message(), "ParametersFile: a value with a line end cannot be stored");
}

// `scratch_` must be declared before `dir_`: members are initialised in the order of declaration,
// and `dir_` is built from the scratch folder's path.
class SettingsFileTest : public ::testing::Test {
 protected:
  static std::string Contents(const fs::path& file) { return testkit::ReadFile(file); }
  testkit::ScratchDir scratch_;
  fs::path dir_ = scratch_.path();
};

TEST_F(SettingsFileTest, WritesAndReadsBackCreatingTheFolder) {
  const fs::path file = dir_ / "config" / "Par2zttW_ORN.ini";
  EXPECT_EQ(ReadSettingsFile(file), RememberedFields{});
  const RememberedFields fields{"/p/x.par", "/c/y.xml", "/out dir"};
  base::Result written = WriteSettingsFile(file, fields);
  ASSERT_TRUE(written) << written.Message();
  EXPECT_EQ(ReadSettingsFile(file), fields);
  const RememberedFields changed{"/p/" + std::string(300, 'z') + ".par", "/c/y.xml", ""};
  written = WriteSettingsFile(file, changed);
  ASSERT_TRUE(written) << written.Message();
  EXPECT_EQ(ReadSettingsFile(file), changed);
  // Only the settings file in the folder: no temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "config"), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ARefusedWriteKeepsTheOldFile) {
  const fs::path file = dir_ / "Par2zttW_ORN.ini";
  ASSERT_TRUE(WriteSettingsFile(file, {"/old.par", "", ""}));
  const std::string before = Contents(file);
  const base::Result refused = WriteSettingsFile(file, {"/new\n.par", "", ""});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Message(),
            file.string() + ": ParametersFile: a value with a line end cannot be stored");
  EXPECT_EQ(Contents(file), before);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeCreatedIsReported) {
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  const base::Result written = WriteSettingsFile(dir_ / "plain" / "cfg" / "Par2zttW_ORN.ini", {});
  EXPECT_FALSE(written);
  EXPECT_EQ(written.where.file, (dir_ / "plain" / "cfg").string());
  EXPECT_NE(
      written.Message().find((dir_ / "plain" / "cfg").string() + ": cannot create the folder"),
      std::string::npos)
      << written.Message();
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileIsReportedAndKept) {
  const fs::path file = dir_ / "Par2zttW_ORN.ini";
  fs::create_directory(file);
  EXPECT_EQ(ReadSettingsFile(file), RememberedFields{});
  const base::Result written = WriteSettingsFile(file, {"/new.par", "", ""});
  EXPECT_FALSE(written);
  EXPECT_EQ(written.where.file, file.string()) << written.Message();
  EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace frontend
