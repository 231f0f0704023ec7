#pragma once

// Questions as Qt dialogs: a message box and the template file dialog. A
// QApplication is created on the first question when the program has none,
// so a console program pays for Qt only when it really asks.

#include <memory>

#include "par2zte/prompt.h"

class QApplication;

class QtPrompt : public Prompt {
 public:
  QtPrompt();
  ~QtPrompt() override;

  PromptAnswer AskYesNoCancel(const std::string& caption, const std::string& text) override;
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;

 private:
  void EnsureApplication();

  std::unique_ptr<QApplication> own_app_;
};
