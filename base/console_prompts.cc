#include "base/console_prompts.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <system_error>

#include "base/ignore_case.h"

namespace base {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "ztt Files *.ztt", several filters separated by "; ".
std::string FilterList(const std::vector<FileFilter>& filters) {
  std::string list;
  for (const FileFilter& filter : filters) {
    if (!list.empty()) list += "; ";
    list += filter.name;
    for (const std::string& pattern : filter.patterns) list += " " + pattern;
  }
  return list;
}

}  // namespace

std::optional<std::size_t> ConsolePrompts::Choose(
    const char* ask, std::initializer_list<std::initializer_list<const char*>> choices) {
  for (;;) {
    out_ << ask << std::flush;
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    const std::string answer = ToLowerAscii(Trim(line));
    std::size_t index = 0;
    for (const auto& words : choices) {
      for (const char* word : words) {
        if (answer == word) return index;
      }
      ++index;
    }
  }
}

Answer ConsolePrompts::AskYesNoCancel(const Message& question) {
  out_ << MessageText(question);
  const Answer answers[] = {Answer::kYes, Answer::kNo, Answer::kCancel};
  const auto chosen =
      Choose("[y]es, [n]o or [c]ancel? ", {{"y", "yes"}, {"n", "no"}, {"c", "cancel"}});
  return chosen ? answers[*chosen] : Answer::kCancel;
}

bool ConsolePrompts::AskOkCancel(const Message& question) {
  out_ << MessageText(question);
  return Choose("[o]k or [c]ancel? ", {{"o", "ok"}, {"c", "cancel"}}) == std::size_t{0};
}

void ConsolePrompts::Show(const Message& message) { out_ << MessageText(message) << std::flush; }

std::optional<std::string> ConsolePrompts::ReadPath(const std::string& ask,
                                                    const std::string& initial_folder) {
  out_ << ask << " in " << initial_folder << ", empty line to cancel: " << std::flush;
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  const std::string typed = Trim(line);
  if (typed.empty()) return std::nullopt;
  fs::path path(typed);
  if (path.is_relative() && !initial_folder.empty()) path = initial_folder / path;
  return path.string();
}

std::optional<std::string> ConsolePrompts::AskOpenFile(const OpenFileQuestion& question) {
  const std::string ask = question.caption + " (" + FilterList(question.filters) + ")";
  const std::string& from =
      question.typed_relative_to.empty() ? question.initial_folder : question.typed_relative_to;
  for (;;) {
    const std::optional<std::string> path = ReadPath(ask, from);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
      out_ << *path << ": no such file\n";
      continue;
    }
    if (!question.Allows(*path)) {
      out_ << question.refusal_text << "\n";
      continue;
    }
    return path;
  }
}

std::optional<std::string> ConsolePrompts::AskFolder(const FolderQuestion& question) {
  for (;;) {
    const std::optional<std::string> path = ReadPath(question.caption, question.initial_folder);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (fs::is_directory(*path, ec)) return path;
    out_ << *path << ": no such folder\n";
  }
}

}  // namespace base
