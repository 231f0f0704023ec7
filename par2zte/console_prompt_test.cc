/*
 * Feeds typed lines to ConsolePrompt through string streams and checks the answer and the text
 * shown. The open-file tests share a folder with one acceptable template and a second template
 * outside it, which the question has to refuse.
 */
#include "par2zte/console_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "par2zte/template_question.h"

namespace {
TEST(ConsolePromptTest, YesNoCancelFromTypedLines) {
  struct Case {
    const char* typed;
    PromptAnswer answer;
  } cases[] = {
      {"y\n", PromptAnswer::kYes},       {"YES\n", PromptAnswer::kYes},
      {" n \n", PromptAnswer::kNo},      {"c\n", PromptAnswer::kCancel},
      {"maybe\nn\n", PromptAnswer::kNo}, {"", PromptAnswer::kCancel},
      {"what\n", PromptAnswer::kCancel},
  };
  // "maybe" is not an answer, so the "n" on the next line decides; "what" is followed by the end
  // of input and ends as Cancel.
  for (const Case& c : cases) {
    std::istringstream in(c.typed);
    std::ostringstream out;
    ConsolePrompt prompt(in, out);
    EXPECT_EQ(prompt.AskYesNoCancel("Warning", "Ztt file not found."), c.answer) << c.typed;
    // Compares the start only, since an unusable line makes the choice appear again.
    EXPECT_EQ(out.str().rfind("Warning: Ztt file not found.\n[y]es, [n]o or [c]ancel? ", 0), 0u);
  }
}

class ConsoleOpenFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(::testing::TempDir()) / "console_prompt_root";
    std::filesystem::create_directories(root_ / "Catalog");
    std::ofstream(root_ / "Catalog" / "a.ztt") << "<x/>";
    outside_ = std::filesystem::path(::testing::TempDir()) / "console_prompt_outside.ztt";
    std::ofstream(outside_) << "<x/>";
    question_ = par2zte::TemplateFileQuestion(root_.string());
  }

  // Each call gets its own input, while out_ keeps collecting what is said.
  std::optional<std::string> Ask(const std::string& typed) {
    std::istringstream in(typed);
    ConsolePrompt prompt(in, out_);
    return prompt.AskOpenFile(question_);
  }

  std::filesystem::path root_, outside_;
  OpenFileQuestion question_;
  std::ostringstream out_;
};

TEST_F(ConsoleOpenFileTest, RelativePathIsTakenFromTheInitialFolder) {
  EXPECT_EQ(Ask("Catalog/a.ztt\n"), (root_ / "Catalog" / "a.ztt").string());
}

TEST_F(ConsoleOpenFileTest, EmptyLineOrEndOfInputCancels) {
  EXPECT_EQ(Ask("\n"), std::nullopt);
  EXPECT_EQ(Ask(""), std::nullopt);
}

TEST_F(ConsoleOpenFileTest, MissingAndOutsideFilesAreAskedAgain) {
  // Three lines are used up by one question: a missing file, an existing file outside the root,
  // and finally an acceptable one.
  EXPECT_EQ(Ask("Catalog/none.ztt\n" + outside_.string() + "\nCatalog/a.ztt\n"),
            (root_ / "Catalog" / "a.ztt").string());
  const std::string said = out_.str();
  EXPECT_NE(said.find((root_ / "Catalog" / "none.ztt").string() + ": no such file\n"),
            std::string::npos);
  EXPECT_NE(said.find(question_.refusal_text + "\n"), std::string::npos);
}

}  // namespace
