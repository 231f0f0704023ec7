/*
 * Asks a question on the output stream and reads answers from the input stream, one line at a
 * time, until a line is usable. Both questions trim the line first and treat the end of input as a
 * cancel, which also ends the loop when no more answers can come.
 */
#include "par2zte/console_prompt.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <istream>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values, so each character goes in as unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trim(const std::string& text) {
  // The carriage return is trimmed as well, so lines ending in CR LF are understood.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

PromptAnswer ConsolePrompt::AskYesNoCancel(const std::string& caption, const std::string& text) {
  out_ << caption << ": " << text << "\n";
  for (;;) {
    out_ << "[y]es, [n]o or [c]ancel? " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return PromptAnswer::kCancel;
    const std::string answer = Lower(Trim(line));
    if (answer == "y" || answer == "yes") return PromptAnswer::kYes;
    if (answer == "n" || answer == "no") return PromptAnswer::kNo;
    if (answer == "c" || answer == "cancel") return PromptAnswer::kCancel;
  }
}

std::optional<std::string> ConsolePrompt::AskOpenFile(const OpenFileQuestion& question) {
  for (;;) {
    out_ << question.caption << " (" << question.filter_name << " " << question.filter_pattern
         << ") in " << question.initial_dir << ", empty line to cancel: " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    const std::string typed = Trim(line);
    if (typed.empty()) return std::nullopt;

    fs::path path(typed);
    if (path.is_relative() && !question.initial_dir.empty()) path = question.initial_dir / path;
    // With an error code the check does not throw; a path that cannot be examined is reported like
    // a missing file and asked for again.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      out_ << path.string() << ": no such file\n";
      continue;
    }
    if (!question.Allows(path.string())) {
      out_ << question.refusal_text << "\n";
      continue;
    }
    return path.string();
  }
}
