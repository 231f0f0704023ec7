/*
 * Finds xmllint along PATH, runs it on the file and turns its outcome into an empty string or a
 * message.
 */
#include "testing/well_formed.h"

#include <cstdlib>
#include <string_view>

#include "testing/programs.h"

namespace testkit {

namespace {

// The program runner takes a path, not a name to look up.
std::filesystem::path InSearchPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin";
  while (!folders.empty()) {
    // For "/a:/b" the first end is 2 and three characters go, leaving "/b"; there find returns
    // npos, and both caps keep the last step within the text.
    const size_t end = std::min(folders.find(':'), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) / name;
    if (std::filesystem::exists(candidate)) return candidate;
    folders.remove_prefix(std::min(end + 1, folders.size()));
  }
  return std::filesystem::path(name);
}

}  // namespace

std::string XmlProblems(const std::filesystem::path& file) {
  const base::ProcessResult lint =
      RunProgram({InSearchPath("xmllint").string(), "--noout", file.string()});
  if (!lint.started) return "xmllint cannot run (scripts/setup.sh installs it): " + lint.error;
  // The prefix keeps the result non-empty even when xmllint fails without writing an error.
  return lint.exited && lint.exit_code == 0 ? std::string() : "xmllint: " + lint.err;
}

}  // namespace testkit
