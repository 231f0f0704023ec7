#include "base/prompts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace base {
namespace {

TEST(OpenFileQuestionTest, AllowsOnlyFilesInsideTheRequiredFolder) {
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

TEST(NonInteractivePromptsTest, CancelsEveryQuestionAndWritesMessagesWhereTold) {
  std::ostringstream messages;
  NonInteractivePrompts prompts(&messages);
  EXPECT_EQ(prompts.AskYesNoCancel({MessageIcon::kWarning, "Warning", "Go?"}), Answer::kCancel);
  EXPECT_FALSE(prompts.AskOkCancel({MessageIcon::kQuestion, "Tool", "Go?"}));
  EXPECT_EQ(prompts.AskOpenFile(OpenFileQuestion{}), std::nullopt);
  EXPECT_EQ(prompts.AskFolder(FolderQuestion{}), std::nullopt);
  prompts.Show({MessageIcon::kError, "File Error", "Error opening boot file", "boot.sre: gone"});
  prompts.Show({MessageIcon::kNone, "Serial Port", "Serial Port Closed"});
  EXPECT_EQ(messages.str(),
            "File Error: Error opening boot file\nboot.sre: gone\n"
            "Serial Port: Serial Port Closed\n");
  NonInteractivePrompts silent;
  silent.Show({MessageIcon::kNone, "Nobody", "hears this"});
}

}  // namespace
}  // namespace base
