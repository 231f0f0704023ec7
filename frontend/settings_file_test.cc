/*
 * Tests the settings code in three layers: choosing the path from environment variables, parsing
 * and updating INI text in memory, and reading and writing real files. The in-memory tests are
 * tables of cases, and the update table also parses its own result to show that both directions
 * agree. File tests share a fixture that gives each of them a scratch folder. The failure tests
 * check what is reported and, where an old file or folder exists, that it is still there
 * afterwards.
 */
#include "frontend/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>

#include "testing/files.h"
#include "testing/scratch_dir.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFilePath, FollowsTheConfigFolderRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  // The rows go down the order of preference: XDG_CONFIG_HOME wins over HOME, HOME gets ".config"
  // added, and the program folder comes last. An empty variable must fall through to the next
  // choice instead of giving a path at the root.
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg/Par2zttW_ORN.ini"},
      {{{"HOME", "/home/u"}}, "/home/u/.config/Par2zttW_ORN.ini"},
      // Set but empty counts as unset.
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/Par2zttW_ORN.ini"},
      {{}, "/opt/tools/ConversionTools/Par2zttW_ORN.ini"},
      {{{"HOME", ""}}, "/opt/tools/ConversionTools/Par2zttW_ORN.ini"},
  };
  for (const Case& c : cases) {
    // Stands in for the process environment, so these cases neither read nor change real
    // variables. A name not in the map is unset, which differs from one stored with an empty
    // value.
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
  const auto saved_config = ProcessEnvironment("XDG_CONFIG_HOME");
  const auto saved_home = ProcessEnvironment("HOME");
  ::setenv("XDG_CONFIG_HOME", "/from/env", 1);
  // Each step takes away the variable that decided the one before: first XDG_CONFIG_HOME, then
  // HOME, until only the program folder is left.
  EXPECT_EQ(SettingsFilePath(ProcessEnvironment, "/p").string(), "/from/env/Par2zttW_ORN.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/env", 1);
  EXPECT_EQ(SettingsFilePath(ProcessEnvironment, "/p").string(),
            "/home/env/.config/Par2zttW_ORN.ini");
  ::unsetenv("HOME");
  EXPECT_EQ(SettingsFilePath(ProcessEnvironment, "/p").string(), "/p/Par2zttW_ORN.ini");
  // Both variables are unset at this point, so one that was missing at the start needs no action.
  // The checks above are non-fatal, so these lines run even after a failure.
  if (saved_config) ::setenv("XDG_CONFIG_HOME", saved_config->c_str(), 1);
  if (saved_home) ::setenv("HOME", saved_home->c_str(), 1);
}

TEST(ParseSettings, ReadsTheThreeKeysOfSectionFields) {
  struct Case {
    const char* name;
    std::string text;
    RememberedFields expected;
  };
  const std::string long300(300, 'a');
  // 258 ASCII characters, then three two-byte characters: the cut falls
  // after the first of them, never inside one.
  const std::string umlauts = std::string(258, 'b') + "\xC3\xA4\xC3\xB6\xC3\xBC";
  // In the last row 258 one-byte letters and one two-byte letter make 259 characters but 260
  // bytes, hence the length 260 in the expected value.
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
      {"at most 259 characters",
       "[FIELDS]\nParametersFile=" + long300 + "\n",
       {long300.substr(0, 259), "", ""}},
      {"259 characters, not bytes",
       "[FIELDS]\nZteDestinationFolder=" + umlauts,
       {"", "", umlauts.substr(0, 260)}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSettings(c.text), c.expected) << c.name;
}

TEST(UpdateSettings, SetsTheKeysAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // The empty third value shows that a key is written as "ZteDestinationFolder=" and not left out;
  // otherwise an old value would survive. Blanks and quotes in the others must come through
  // unescaped.
  const RememberedFields fields{"/p/a b.par", "/c/\"q\".xml", ""};
  // In the last row the header matches in spite of its case, and two keys are replaced where they
  // stand. ConfigurationFile is missing, so it goes behind the section's last non-blank line and
  // ahead of the blank one. The key of the same name under [OTHER] stays as it was.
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
    std::string error;
    const auto text = UpdateSettings(c.before, fields, &error);
    // Fatal, because the next lines read the value of `text`, which must not be done when it is
    // empty.
    ASSERT_TRUE(text) << c.name << ": " << error;
    EXPECT_EQ(*text, c.after) << c.name;
    EXPECT_EQ(ParseSettings(*text), fields) << c.name;
  }
}

TEST(UpdateSettings, RefusesAValueWithALineEnd) {
  // Stored as it is, the second line would become a key of its own.
  std::string error;
  EXPECT_FALSE(UpdateSettings("", {"/a.par\nConfigurationFile=/evil.xml", "/c.xml", ""}, &error));
  // The message names the key and does not repeat the value. Checking stops at the first refused
  // value.
  EXPECT_EQ(error, "ParametersFile: a value with a line end cannot be stored");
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
  // Neither the file nor its folder exists yet, and reading still gives empty fields without an
  // error.
  EXPECT_EQ(ReadSettingsFile(file), RememberedFields{});
  const RememberedFields fields{"/p/x.par", "/c/y.xml", "/out dir"};
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(file, fields, &error)) << error;
  EXPECT_EQ(ReadSettingsFile(file), fields);
  // The second write takes the other path, where the file exists and its keys are replaced. The
  // folder field goes from "/out dir" to empty, so a leftover old value would show.
  const RememberedFields changed{"/p/z.par", "/c/y.xml", ""};
  ASSERT_TRUE(WriteSettingsFile(file, changed, &error)) << error;
  EXPECT_EQ(ReadSettingsFile(file), changed);
  // Only the settings file in the folder: no temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "config"), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ARefusedWriteKeepsTheOldFile) {
  const fs::path file = dir_ / "Par2zttW_ORN.ini";
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(file, {"/old.par", "", ""}, &error)) << error;
  const std::string before = Contents(file);
  // The value is refused while the new text is being built, before the step that replaces the
  // file, so the content must be the same byte for byte.
  EXPECT_FALSE(WriteSettingsFile(file, {"/new\n.par", "", ""}, &error));
  EXPECT_EQ(Contents(file), before);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeCreatedIsReported) {
  // A plain file where a parent folder is needed makes creating the folder fail whatever rights
  // the test runs with. The stream is a temporary, so the file is closed at the end of this
  // statement.
  std::ofstream(dir_ / "plain") << "a file, not a folder";
  std::string error;
  EXPECT_FALSE(WriteSettingsFile(dir_ / "plain" / "cfg" / "Par2zttW_ORN.ini", {}, &error));
  EXPECT_NE(error.find((dir_ / "plain" / "cfg").string() + ": cannot create the folder"),
            std::string::npos)
      << error;
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileIsReportedAndKept) {
  const fs::path file = dir_ / "Par2zttW_ORN.ini";
  fs::create_directory(file);
  // A folder under the file's name cannot be read as settings and counts as having no stored
  // fields.
  EXPECT_EQ(ReadSettingsFile(file), RememberedFields{});
  std::string error;
  // The path exists, so WriteSettingsFile tries to read it first, and a failed read ends the write
  // before anything is stored.
  EXPECT_FALSE(WriteSettingsFile(file, {"/new.par", "", ""}, &error));
  EXPECT_NE(error.find("Par2zttW_ORN.ini"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace frontend
