/*
 * Decides whether a chosen file lies inside a required folder, and implements the two prompts that
 * need no person: one cancels everything, the other plays back queued answers. The folder check
 * works on path text only, so symbolic links are not resolved.
 */
#include "par2zte/prompt.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Absolute, lexically normalised, without a trailing separator, so that
// "/opt/tools/" and "/opt/tools" name the same folder.
fs::path NormalFolder(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path normal = absolute.lexically_normal();
  // A trailing separator leaves an empty last component, which Allows would compare as one more
  // folder name. The root path itself is kept.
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
    // "/opt" runs out before "/opt/tools" does, so the end is tested before the component is read.
    if (f == folder.end() || *f != *r) return false;
  }
  return true;
}

PromptAnswer NonInteractivePrompt::AskYesNoCancel(const std::string&, const std::string&) {
  return PromptAnswer::kCancel;
}

std::optional<std::string> NonInteractivePrompt::AskOpenFile(const OpenFileQuestion&) {
  return std::nullopt;
}

PromptAnswer ScriptedPrompt::AskYesNoCancel(const std::string& caption, const std::string& text) {
  // Recorded before the queue is looked at, so questions beyond the script are listed too.
  asked_.push_back(caption + ": " + text);
  if (answers_.empty()) return PromptAnswer::kCancel;
  PromptAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedPrompt::AskOpenFile(const OpenFileQuestion& question) {
  asked_.push_back("open: " + question.initial_dir);
  file_questions_.push_back(question);
  if (files_.empty()) return std::nullopt;
  std::optional<std::string> file = files_.front();
  files_.pop_front();
  return file;
}
