/*
 * Checks the folder rule for chosen files and the two prompts that answer without a person. The
 * paths need not exist, since the rule compares them as text.
 */
#include "par2zte/prompt.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenFileQuestionTest, AllowsOnlyFilesInsideTheRequiredFolder) {
  // The refused rows each break a simpler check: "/opt/tools2" shares a text prefix with the root,
  // "/home/x/opt/tools" contains it further in, and "/opt/tools/../elsewhere" becomes
  // "/opt/elsewhere" once normalised.
  struct Case {
    const char* root;
    const char* file;
    bool allowed;
  } cases[] = {
      {"/opt/tools", "/opt/tools/Catalog/a.ztt", true},
      {"/opt/tools/", "/opt/tools/Catalog/a.ztt", true},
      {"/opt/tools", "/opt/tools/a.ztt", true},
      {"/opt/tools", "/opt/tools2/Catalog/a.ztt", false},
      {"/opt/tools", "/home/x/opt/tools/a.ztt", false},
      {"/opt/tools", "/opt/tools/../elsewhere/a.ztt", false},
      {"/opt/tools", "/opt/a.ztt", false},
      {"", "/anywhere/a.ztt", true},
  };
  for (const Case& c : cases) {
    OpenFileQuestion question;
    question.required_folder = c.root;
    EXPECT_EQ(question.Allows(c.file), c.allowed) << c.root << " / " << c.file;
  }
}

TEST(ScriptedPromptTest, AnswersInOrderThenCancels) {
  ScriptedPrompt prompt;
  prompt.AddAnswer(PromptAnswer::kNo);
  prompt.AddFile("/x/a.ztt");
  EXPECT_EQ(prompt.AskYesNoCancel("Warning", "Go?"), PromptAnswer::kNo);
  // Only one answer was queued, so the second question falls back to Cancel.
  EXPECT_EQ(prompt.AskYesNoCancel("Warning", "Again?"), PromptAnswer::kCancel);
  OpenFileQuestion question;
  question.initial_dir = "/x";
  EXPECT_EQ(prompt.AskOpenFile(question), "/x/a.ztt");
  EXPECT_EQ(prompt.AskOpenFile(question), std::nullopt);
  // Both kinds of question share one list, including those asked after the queues ran out.
  EXPECT_EQ(prompt.asked(),
            (std::vector<std::string>{"Warning: Go?", "Warning: Again?", "open: /x", "open: /x"}));
}

TEST(NonInteractivePromptTest, CancelsEverything) {
  NonInteractivePrompt prompt;
  EXPECT_EQ(prompt.AskYesNoCancel("Warning", "Go?"), PromptAnswer::kCancel);
  EXPECT_EQ(prompt.AskOpenFile(OpenFileQuestion{}), std::nullopt);
}

}  // namespace
