/*
 * Answers each kind of prompt from a queue of its own and records the question before taking the
 * answer, so a cancelled question is recorded too. The queues are independent: a script does not
 * fix the order between, say, file and folder questions. That order shows only in the shared list
 * of texts, while the typed lists keep the full questions.
 */
#include "testing/scripted_prompts.h"

namespace testkit {

base::OpenFileQuestion TemplateQuestion(const std::string& root) {
  base::OpenFileQuestion question;
  question.caption = "Open";
  question.initial_folder = root;
  question.filters = {{"ztt Files", {"*.ztt"}}};
  question.required_folder = root;
  question.refusal_text = "Select a .ztt file from " + root;
  question.refusal_caption = "Par2Zte";
  return question;
}

namespace {

// The next scripted answer, or `beyond` when the script has run out.
template <typename T>
T Next(std::deque<T>& script, T beyond) {
  // An empty queue is left as it is, so every further question gets `beyond` again.
  if (script.empty()) return beyond;
  T next = std::move(script.front());
  script.pop_front();
  return next;
}

}  // namespace

base::Answer ScriptedPrompts::AskYesNoCancel(const base::Message& question) {
  asked_.push_back(question.caption + ": " + question.text);
  questions_.push_back(question);
  return Next(answers_, base::Answer::kCancel);
}

bool ScriptedPrompts::AskOkCancel(const base::Message& question) {
  asked_.push_back(question.caption + ": " + question.text);
  // Shares its list with the Yes/No/Cancel questions, though the answers come from separate
  // queues.
  questions_.push_back(question);
  return Next(oks_, false);
}

void ScriptedPrompts::Show(const base::Message& message) {
  asked_.push_back(message.caption + ": " + message.text);
  messages_.push_back(message);
}

std::optional<std::string> ScriptedPrompts::AskOpenFile(const base::OpenFileQuestion& question) {
  asked_.push_back("open: " + question.initial_folder);
  file_questions_.push_back(question);
  // A typed empty optional, because T is deduced from both arguments and must agree. A scripted
  // nullopt gives the same result, which lets a test cancel one question and answer the next.
  return Next(files_, std::optional<std::string>());
}

std::optional<std::string> ScriptedPrompts::AskFolder(const base::FolderQuestion& question) {
  asked_.push_back("folder: " + question.initial_folder);
  folder_questions_.push_back(question);
  return Next(folders_, std::optional<std::string>());
}

void ScriptedPrompts::ClearRecord() {
  asked_.clear();
  questions_.clear();
  messages_.clear();
  file_questions_.clear();
  folder_questions_.clear();
}

}  // namespace testkit
