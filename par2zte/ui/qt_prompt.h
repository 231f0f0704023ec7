#pragma once

// Questions as Qt dialogs: a message box and the template file dialog. A
// QApplication is created on the first question when the program has none,
// so a console program pays for Qt only when it really asks.

#include <memory>

#include "par2zte/prompt.h"

class QApplication;

class QtPrompt : public Prompt {
 public:
  // `fallback` answers instead when the display named by the environment
  // cannot be opened (Qt would end the process there).
  explicit QtPrompt(std::unique_ptr<Prompt> fallback = nullptr);
  ~QtPrompt() override;

  PromptAnswer AskYesNoCancel(const std::string& caption, const std::string& text) override;
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;

 private:
  // True when dialogs can be shown; creates the application on first use.
  bool EnsureApplication();

  std::unique_ptr<Prompt> fallback_;
  std::unique_ptr<QApplication> own_app_;
  bool display_unusable_ = false;
};
