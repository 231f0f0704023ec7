#pragma once

// Questions a console program asks its user. The program decides what to do
// with the answer; how the question reaches a person (a Qt dialog, a terminal,
// nobody at all) is the implementation's business, so the same program works
// on a desktop, in a terminal and in a script without hanging.

#include <deque>
#include <optional>
#include <string>
#include <vector>

enum class PromptAnswer { kYes, kNo, kCancel };

// An open-file question. When `required_folder` is not empty, a file whose
// folder is not that folder or below it is refused with `refusal_text` and the
// question stays open, so the caller only ever receives an acceptable file.
struct OpenFileQuestion {
  std::string caption;
  std::string initial_dir;
  std::string filter_name;     // "ztt Files"
  std::string filter_pattern;  // "*.ztt"
  std::string required_folder;
  std::string refusal_text;
  std::string refusal_caption;

  // True when `path` may be returned: it lies in `required_folder` (or no
  // folder is required). Paths are compared lexically after making them
  // absolute, so "root/../elsewhere" does not pass.
  bool Allows(const std::string& path) const;
};

class Prompt {
 public:
  virtual ~Prompt() = default;

  // Yes/No/Cancel question; every way of dismissing it counts as Cancel.
  virtual PromptAnswer AskYesNoCancel(const std::string& caption, const std::string& text) = 0;

  // The chosen existing file (absolute or as typed), or nullopt when the user
  // cancelled.
  virtual std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) = 0;
};

// For runs without anyone to answer (scripts, CI): every question is
// cancelled at once.
class NonInteractivePrompt : public Prompt {
 public:
  PromptAnswer AskYesNoCancel(const std::string& caption, const std::string& text) override;
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;
};

// Answers from a script, for tests. Records every question it was asked;
// a question beyond the script is answered with Cancel.
class ScriptedPrompt : public Prompt {
 public:
  void AddAnswer(PromptAnswer answer) { answers_.push_back(answer); }
  void AddFile(std::optional<std::string> file) { files_.push_back(std::move(file)); }

  PromptAnswer AskYesNoCancel(const std::string& caption, const std::string& text) override;
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;

  // "caption: text" of each Yes/No/Cancel question, and "open: initial dir"
  // of each file question, in the order asked.
  const std::vector<std::string>& asked() const { return asked_; }
  const std::vector<OpenFileQuestion>& file_questions() const { return file_questions_; }

 private:
  std::deque<PromptAnswer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::vector<std::string> asked_;
  std::vector<OpenFileQuestion> file_questions_;
};
