#pragma once

// Every question or message a program shows its user goes through Prompts.
// The program decides what to do with the answer; how the question reaches a
// person (a Qt dialog, a terminal, nobody at all, a test's script) is the
// implementation's business, so the same code runs in a dialog, in a terminal
// and in a script without hanging.
//
// Forms: base::QtPrompts (base/ui/qt_prompts.h) shows message boxes and
// file dialogs; ConsolePrompts (base/console_prompts.h) asks on a
// terminal; NonInteractivePrompts below answers every question with Cancel;
// testkit::ScriptedPrompts (testing/scripted_prompts.h) answers from a test.

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace base {

enum class Answer { kYes, kNo, kCancel };

// The icon a message box shows beside the text.
enum class MessageIcon { kNone, kQuestion, kInformation, kWarning, kError };

// A message, or the text of a question.
struct Message {
  Message() = default;
  Message(MessageIcon icon, std::string caption, std::string text, std::string detail = {})
      : icon(icon), caption(std::move(caption)), text(std::move(text)), detail(std::move(detail)) {}

  MessageIcon icon = MessageIcon::kNone;
  std::string caption;
  std::string text;
  std::string detail;  // optional second line: which file or device, and why
};

// One entry of a file dialog's type list: {"ztt Files", {"*.ztt"}}.
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
  bool operator==(const FileFilter&) const = default;
};

// An open-file question. When `required_folder` is not empty, a file whose
// folder is not that folder or below it is refused with `refusal_text` (in a
// box captioned `refusal_caption`) and the question stays open, so the caller
// only ever receives an acceptable file.
struct OpenFileQuestion {
  std::string caption;
  std::string initial_folder;  // empty: the current folder
  // Where a typed relative path starts (a terminal has no dialog to browse
  // in); empty: the initial folder.
  std::string typed_relative_to;
  std::vector<FileFilter> filters;
  std::string required_folder;
  std::string refusal_text;
  std::string refusal_caption;

  // True when `path` may be returned: it lies in `required_folder` (or no
  // folder is required). Paths are compared lexically after making them
  // absolute, so "root/../elsewhere" does not pass.
  bool Allows(const std::string& path) const;
};

// A question for an existing folder.
struct FolderQuestion {
  std::string caption;
  std::string initial_folder;  // empty: the current folder
};

class Prompts {
 public:
  virtual ~Prompts() = default;

  // Yes/No/Cancel. Every other way of dismissing it (Escape, closing the
  // window, end of input, nobody there) counts as kCancel.
  virtual Answer AskYesNoCancel(const Message& question) = 0;

  // OK/Cancel: true for OK; every other way of dismissing it is false.
  virtual bool AskOkCancel(const Message& question) = 0;

  // A message with an OK button; returns once it is dismissed.
  virtual void Show(const Message& message) = 0;

  // The chosen existing file (absolute, or as typed relative to the initial
  // folder), or nullopt when the user cancelled.
  virtual std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) = 0;

  // The chosen existing folder, or nullopt when the user cancelled.
  virtual std::optional<std::string> AskFolder(const FolderQuestion& question) = 0;

  // Why questions are answered Cancel without anyone being asked, so that a
  // program can say why it gave up; empty while a person is asked.
  virtual std::string Unattended() const { return {}; }
};

// For runs without anyone to answer (scripts, CI): every question is
// cancelled at once; messages go to `messages` when given, else nowhere.
// `why` says why nobody is asked ("no terminal and no display").
class NonInteractivePrompts : public Prompts {
 public:
  explicit NonInteractivePrompts(std::ostream* messages = nullptr,
                                 std::string why = "nobody to ask")
      : messages_(messages), why_(std::move(why)) {}

  Answer AskYesNoCancel(const Message& question) override;
  bool AskOkCancel(const Message& question) override;
  void Show(const Message& message) override;
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;
  std::optional<std::string> AskFolder(const FolderQuestion& question) override;
  std::string Unattended() const override { return why_; }

 private:
  std::ostream* messages_;
  std::string why_;
};

// "caption: text" and, when there is one, the detail on a line of its own;
// the text form of a message wherever no box can show it.
std::string MessageText(const Message& message);

}  // namespace base
