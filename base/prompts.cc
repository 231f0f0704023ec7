#include "base/prompts.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace base {

namespace fs = std::filesystem;

namespace {

// Absolute, lexically normalised, without a trailing separator, so that
// "/opt/tools/" and "/opt/tools" name the same folder.
fs::path NormalFolder(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path normal = absolute.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
    normal = normal.parent_path();
  }
  return normal;
}

}  // namespace

bool OpenFileQuestion::Allows(const std::string& path) const {
  if (required_folder.empty()) return true;
  const fs::path folder = NormalFolder(fs::path(path).parent_path());
  const fs::path root = NormalFolder(required_folder);
  // Compare whole components: "/opt/tools2" is not inside "/opt/tools".
  auto f = folder.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (f == folder.end() || *f != *r) return false;
  }
  return true;
}

std::string MessageText(const Message& message) {
  std::string text = message.caption + ": " + message.text + "\n";
  if (!message.detail.empty()) text += message.detail + "\n";
  return text;
}

Answer NonInteractivePrompts::AskYesNoCancel(const Message&) { return Answer::kCancel; }

bool NonInteractivePrompts::AskOkCancel(const Message&) { return false; }

void NonInteractivePrompts::Show(const Message& message) {
  if (messages_ != nullptr) *messages_ << MessageText(message) << std::flush;
}

std::optional<std::string> NonInteractivePrompts::AskOpenFile(const OpenFileQuestion&) {
  return std::nullopt;
}

std::optional<std::string> NonInteractivePrompts::AskFolder(const FolderQuestion&) {
  return std::nullopt;
}

}  // namespace base
