#pragma once

// Prompts answered from a test's script instead of a person. Every question
// and message is recorded; a question beyond the script is cancelled, as a
// user closing the window would.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/prompts.h"

namespace testkit {

// The template question par2zte asks: "ztt Files" below `root`, refused
// elsewhere with its fixed texts.
base::OpenFileQuestion TemplateQuestion(const std::string& root);

class ScriptedPrompts : public base::Prompts {
 public:
  void AddAnswer(base::Answer answer) { answers_.push_back(answer); }
  void AddOk(bool ok) { oks_.push_back(ok); }
  void AddFile(std::optional<std::string> file) { files_.push_back(std::move(file)); }
  void AddFolder(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }

  base::Answer AskYesNoCancel(const base::Message& question) override;
  bool AskOkCancel(const base::Message& question) override;
  void Show(const base::Message& message) override;
  std::optional<std::string> AskOpenFile(const base::OpenFileQuestion& question) override;
  std::optional<std::string> AskFolder(const base::FolderQuestion& question) override;

  // Everything in the order asked or shown: "caption: text" of each
  // question and message, "open: initial folder" of each file question,
  // "folder: initial folder" of each folder question.
  const std::vector<std::string>& asked() const { return asked_; }
  // The Yes/No/Cancel and OK/Cancel questions, the messages, the file and
  // folder questions, each in order.
  const std::vector<base::Message>& questions() const { return questions_; }
  const std::vector<base::Message>& messages() const { return messages_; }
  const std::vector<base::OpenFileQuestion>& file_questions() const { return file_questions_; }
  const std::vector<base::FolderQuestion>& folder_questions() const { return folder_questions_; }

  // Forgets what was asked and shown (the script stays).
  void ClearRecord();

 private:
  std::deque<base::Answer> answers_;
  std::deque<bool> oks_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<std::string>> folders_;
  std::vector<std::string> asked_;
  std::vector<base::Message> questions_;
  std::vector<base::Message> messages_;
  std::vector<base::OpenFileQuestion> file_questions_;
  std::vector<base::FolderQuestion> folder_questions_;
};

}  // namespace testkit
