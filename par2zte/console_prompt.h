#pragma once

// The questions of a console program asked on a terminal: y/n/c for a
// Yes/No/Cancel question, a typed path for an open-file question.

#include <iosfwd>

#include "par2zte/prompt.h"

class ConsolePrompt : public Prompt {
 public:
  ConsolePrompt(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  // Asks until the answer is y, n or c (any case, "yes"/"no"/"cancel" too);
  // end of input counts as Cancel.
  PromptAnswer AskYesNoCancel(const std::string& caption, const std::string& text) override;

  // Asks for a path until it names an existing, acceptable file. A relative
  // path is taken from the question's initial folder, as in a file dialog.
  // An empty line or end of input cancels.
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};
