#pragma once

// Questions asked on a terminal: y/n/c for Yes/No/Cancel, o/c for OK/Cancel,
// a typed path for a file or a folder. Messages are written as text.

#include <iosfwd>

#include "base/prompts.h"

namespace base {

class ConsolePrompts : public Prompts {
 public:
  ConsolePrompts(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  // Asks until the answer is y, n or c (any case, "yes"/"no"/"cancel" too);
  // end of input counts as Cancel.
  Answer AskYesNoCancel(const Message& question) override;

  // Asks until the answer is o or c (any case, "ok"/"cancel" too); end of
  // input counts as Cancel.
  bool AskOkCancel(const Message& question) override;

  // Writes "caption: text" (and the detail line) and returns.
  void Show(const Message& message) override;

  // Asks for a path until it names an existing, acceptable file. A relative
  // path is taken from the question's initial folder, as in a file dialog.
  // An empty line or end of input cancels.
  std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) override;

  // Asks for a path until it names an existing folder, relative paths taken
  // as above. An empty line or end of input cancels.
  std::optional<std::string> AskFolder(const FolderQuestion& question) override;

 private:
  // Writes `ask` until a typed line (lower-cased, trimmed) is one of
  // `choices`; returns its index, or nullopt at end of input.
  std::optional<std::size_t> Choose(
      const char* ask, std::initializer_list<std::initializer_list<const char*>> choices);
  // Writes `ask` and reads a path; nullopt for an empty line or end of input.
  std::optional<std::string> ReadPath(const std::string& ask, const std::string& initial_folder);

  std::istream& in_;
  std::ostream& out_;
};

}  // namespace base
