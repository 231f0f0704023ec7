// The questions and messages of par2zttW, behind one small interface so that
// a widget test can answer them instead of a user.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

enum class MessageIcon { kNone, kQuestion, kInformation, kWarning, kError };

struct Message {
  Message() = default;
  Message(MessageIcon icon, std::string caption, std::string text, std::string detail = {})
      : icon(icon), caption(std::move(caption)), text(std::move(text)), detail(std::move(detail)) {}

  MessageIcon icon = MessageIcon::kNone;
  std::string caption;
  std::string text;
  std::string detail;
};

// One entry of a file dialog's type list: {"par Files", {"*.par"}}.
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
  bool operator==(const FileFilter&) const = default;
};

struct OpenFileQuestion {
  std::string caption;
  std::string initial_folder;  // empty: the current folder
  std::vector<FileFilter> filters;
};

struct FolderQuestion {
  std::string caption;
  std::string initial_folder;  // empty: the current folder
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A message with an OK button; returns once it is dismissed.
  virtual void Show(const Message& message) = 0;
  // The chosen existing file, or nullopt when the user cancelled.
  virtual std::optional<std::string> AskOpenFile(const OpenFileQuestion& question) = 0;
  // The chosen existing folder, or nullopt when the user cancelled.
  virtual std::optional<std::string> AskFolder(const FolderQuestion& question) = 0;
};

}  // namespace frontend
