#include "base/console_prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/files.h"
#include "testing/scratch_dir.h"
#include "testing/scripted_prompts.h"

namespace base {
namespace {

namespace fs = std::filesystem;

TEST(ConsolePromptsTest, YesNoCancelFromTypedLines) {
  struct Case {
    const char* typed;
    Answer answer;
  } cases[] = {
      {"y\n", Answer::kYes},       {"YES\n", Answer::kYes},     {" n \n", Answer::kNo},
      {"c\n", Answer::kCancel},    {"maybe\nn\n", Answer::kNo}, {"", Answer::kCancel},
      {"what\n", Answer::kCancel},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.typed);
    std::ostringstream out;
    ConsolePrompts prompts(in, out);
    EXPECT_EQ(prompts.AskYesNoCancel({MessageIcon::kWarning, "Warning", "Ztt file not found."}),
              c.answer)
        << c.typed;
    EXPECT_EQ(out.str().rfind("Warning: Ztt file not found.\n[y]es, [n]o or [c]ancel? ", 0), 0u);
  }
}

TEST(ConsolePromptsTest, OkCancelFromTypedLines) {
  struct Case {
    const char* typed;
    bool ok;
  } cases[] = {
      {"o\n", true}, {"OK\n", true},    {"yes\nok\n", true}, {"c\n", false},
      {"", false},   {"what\n", false}, {"cancel\n", false},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.typed);
    std::ostringstream out;
    ConsolePrompts prompts(in, out);
    EXPECT_EQ(prompts.AskOkCancel({MessageIcon::kQuestion, "KLD58 Downloader", "Power ON"}), c.ok)
        << c.typed;
    EXPECT_EQ(out.str().rfind("KLD58 Downloader: Power ON\n[o]k or [c]ancel? ", 0), 0u);
  }
}

TEST(ConsolePromptsTest, MessageIsWrittenWithItsDetail) {
  std::istringstream in;
  std::ostringstream out;
  ConsolePrompts prompts(in, out);
  prompts.Show({MessageIcon::kError, "Serial Port Error", "Error opening serial line",
                "/dev/x: No such file or directory"});
  prompts.Show({MessageIcon::kInformation, "Serial Port", "Serial Port Closed"});
  EXPECT_EQ(out.str(),
            "Serial Port Error: Error opening serial line\n/dev/x: No such file or directory\n"
            "Serial Port: Serial Port Closed\n");
}

class ConsolePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_ / "root";
    scratch_.Write("root/Catalog/a.ztt", "<x/>");
    outside_ = scratch_.Write("outside.ztt", "<x/>");
    question_ = testkit::TemplateQuestion(root_.string());
  }

  std::optional<std::string> Ask(const std::string& typed) {
    std::istringstream in(typed);
    ConsolePrompts prompts(in, out_);
    return prompts.AskOpenFile(question_);
  }

  std::optional<std::string> AskFolder(const std::string& typed) {
    std::istringstream in(typed);
    ConsolePrompts prompts(in, out_);
    return prompts.AskFolder({"Destination folder", root_.string()});
  }

  testkit::ScratchDir scratch_;
  fs::path root_, outside_;
  OpenFileQuestion question_;
  std::ostringstream out_;
};

TEST_F(ConsolePathTest, RelativePathIsTakenFromTheInitialFolder) {
  EXPECT_EQ(Ask("Catalog/a.ztt\n"), (root_ / "Catalog" / "a.ztt").string());
  EXPECT_EQ(out_.str(), "Open (ztt Files *.ztt) in " + root_.string() + ", empty line to cancel: ");
  EXPECT_EQ(AskFolder("Catalog\n"), (root_ / "Catalog").string());
}

TEST_F(ConsolePathTest, TypedPathsMayStartElsewhereThanTheDialog) {
  question_.typed_relative_to = (root_ / "Catalog").string();
  EXPECT_EQ(Ask("a.ztt\n"), (root_ / "Catalog" / "a.ztt").string());
  EXPECT_EQ(out_.str(), "Open (ztt Files *.ztt) in " + question_.typed_relative_to +
                            ", empty line to cancel: ");
  const std::string absolute = (root_ / "Catalog" / "a.ztt").string();
  EXPECT_EQ(Ask(absolute + "\n"), absolute);
}

TEST_F(ConsolePathTest, SeveralFiltersAreListed) {
  question_.filters = {{"KLD58 Boot Files", {"*.sre"}}, {"All Files", {"*", "*.*"}}};
  Ask("");
  EXPECT_EQ(out_.str().rfind("Open (KLD58 Boot Files *.sre; All Files * *.*) in ", 0), 0u);
}

TEST_F(ConsolePathTest, EmptyLineOrEndOfInputCancels) {
  EXPECT_EQ(Ask("\n"), std::nullopt);
  EXPECT_EQ(Ask(""), std::nullopt);
  EXPECT_EQ(AskFolder("\n"), std::nullopt);
  EXPECT_EQ(AskFolder(""), std::nullopt);
}

TEST_F(ConsolePathTest, MissingAndOutsideFilesAreAskedAgain) {
  EXPECT_EQ(Ask("Catalog/none.ztt\n" + outside_.string() + "\nCatalog/a.ztt\n"),
            (root_ / "Catalog" / "a.ztt").string());
  const std::string said = out_.str();
  EXPECT_NE(said.find((root_ / "Catalog" / "none.ztt").string() + ": no such file\n"),
            std::string::npos);
  EXPECT_NE(said.find(question_.refusal_text + "\n"), std::string::npos);
}

TEST_F(ConsolePathTest, FileOrMissingFolderIsAskedAgain) {
  EXPECT_EQ(AskFolder("Catalog/a.ztt\nnone\n" + root_.string() + "\n"), root_.string());
  const std::string said = out_.str();
  EXPECT_NE(said.find((root_ / "Catalog" / "a.ztt").string() + ": no such folder\n"),
            std::string::npos);
  EXPECT_NE(said.find((root_ / "none").string() + ": no such folder\n"), std::string::npos);
}

}  // namespace
}  // namespace base
