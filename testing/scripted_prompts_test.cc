/*
 * Scripts one answer for each kind of question and asks each kind twice, so the first call gets
 * the answer and the second runs past the script. It then compares the records and clears them.
 */
#include "testing/scripted_prompts.h"

#include <gtest/gtest.h>

namespace testkit {
namespace {

using base::Answer;
using base::MessageIcon;

TEST(ScriptedPromptsTest, AnswersInOrderThenCancels) {
  ScriptedPrompts prompts;
  prompts.AddAnswer(Answer::kNo);
  // Added between answers of other kinds and asked for in another order: each kind has its own
  // queue, so this does not matter.
  prompts.AddFile("/x/a.ztt");
  prompts.AddOk(true);
  prompts.AddFolder("/x/out");
  EXPECT_EQ(prompts.AskYesNoCancel({MessageIcon::kWarning, "Warning", "Go?"}), Answer::kNo);
  EXPECT_EQ(prompts.AskYesNoCancel({MessageIcon::kWarning, "Warning", "Again?"}), Answer::kCancel);
  base::OpenFileQuestion question;
  question.initial_folder = "/x";
  EXPECT_EQ(prompts.AskOpenFile(question), "/x/a.ztt");
  EXPECT_EQ(prompts.AskOpenFile(question), std::nullopt);
  EXPECT_TRUE(prompts.AskOkCancel({MessageIcon::kQuestion, "Tool", "Start?"}));
  EXPECT_FALSE(prompts.AskOkCancel({MessageIcon::kQuestion, "Tool", "Again?"}));
  EXPECT_EQ(prompts.AskFolder({"Folder", "/x"}), "/x/out");
  EXPECT_EQ(prompts.AskFolder({"Folder", "/y"}), std::nullopt);
  prompts.Show({MessageIcon::kError, "File Error", "Error opening boot file", "boot.sre"});
  // One list across all kinds, in call order; questions beyond the script appear like the answered
  // ones, and the message detail is left out.
  EXPECT_EQ(prompts.asked(),
            (std::vector<std::string>{"Warning: Go?", "Warning: Again?", "open: /x", "open: /x",
                                      "Tool: Start?", "Tool: Again?", "folder: /x", "folder: /y",
                                      "File Error: Error opening boot file"}));
  // Two Yes/No/Cancel and two OK/Cancel questions share this list; the shown message is kept
  // apart, with its detail.
  ASSERT_EQ(prompts.questions().size(), 4u);
  EXPECT_EQ(prompts.questions()[0].icon, MessageIcon::kWarning);
  ASSERT_EQ(prompts.messages().size(), 1u);
  EXPECT_EQ(prompts.messages()[0].detail, "boot.sre");
  EXPECT_EQ(prompts.file_questions().size(), 2u);
  EXPECT_EQ(prompts.folder_questions()[1].initial_folder, "/y");

  prompts.ClearRecord();
  EXPECT_TRUE(prompts.asked().empty());
  EXPECT_TRUE(prompts.messages().empty());
}

}  // namespace
}  // namespace testkit
