/*
 * Splits a path text into drive, folder, name and extension, and expresses one path relative to
 * another. Both public ways in lead to one private constructor and differ only in whether a
 * backslash separates on systems where it is no native separator. That constructor takes off the
 * drive, completes a relative text if asked, normalizes it with Clean and then cuts it at the last
 * separator. The file system is asked only for the current directory and for whether a path is a
 * directory.
 */
#include "outside/path.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace outside {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr char kSep = '\\';
constexpr bool kHasDriveLetters = true;
constexpr bool kBackslashIsNative = true;
#else
constexpr char kSep = '/';
constexpr bool kHasDriveLetters = false;
constexpr bool kBackslashIsNative = false;
#endif

bool IsSep(char c) { return c == '/' || c == '\\'; }

// Where "\\" is no separator of the system, only paths out of our files treat
// it as one.
bool IsSep(char c, bool both_separators) {
  return c == '/' || (c == '\\' && (both_separators || kBackslashIsNative));
}

std::string ToNative(std::string text) {
  for (char& c : text) {
    if (IsSep(c)) c = kSep;
  }
  return text;
}

// Splits a leading "C:" off `text` where drive letters exist.
std::string TakeDrive(std::string* text) {
  if (!kHasDriveLetters || text->size() < 2 || (*text)[1] != ':') return {};
  const char letter = (*text)[0];
  // A letter is required, so a text like "1:x" keeps its colon and has no drive.
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return {};
  std::string drive = text->substr(0, 2);
  text->erase(0, 2);
  return drive;
}

// `text` with native separators, repeated separators and "." parts dropped.
// A trailing separator is kept: it marks a folder.
std::string Clean(std::string_view text, bool both_separators = true) {
  if (text.empty()) return {};
  const bool absolute = IsSep(text.front(), both_separators);
  const bool trailing = IsSep(text.back(), both_separators);
  std::string out;
  size_t start = 0;
  // The bound is <= so that a text ending in a separator gives one last empty part, which is
  // skipped; start then becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSep(text[end], both_separators)) ++end;
    std::string_view part = text.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += kSep;
      out += part;
    }
    start = end + 1;
  }
  if (absolute) out.insert(out.begin(), kSep);
  // Nothing but "." parts was left, as in "./": an empty result would lose the meaning "current
  // folder".
  if (out.empty()) return ".";
  // The root "/" already ends in its separator and must not become "//".
  if (trailing && out.back() != kSep) out += kSep;
  return out;
}

}  // namespace

CPath::CPath(std::string_view path, bool folder_if_directory, bool make_absolute)
    : CPath(path, folder_if_directory, make_absolute, true) {}

CPath CPath::Native(std::string_view path, bool folder_if_directory, bool make_absolute) {
  return CPath(path, folder_if_directory, make_absolute, false);
}

CPath::CPath(std::string_view path, bool folder_if_directory, bool make_absolute,
             bool both_separators) {
  std::string text(path);
  // The drive goes first, so that the test for a leading separator below sees the text behind it.
  m_strDrive = TakeDrive(&text);
  // An empty text stays empty even with make_absolute; it does not turn into the current
  // directory.
  if (text.empty() && m_strDrive.empty()) return;
  if (make_absolute && (text.empty() || !IsSep(text.front(), both_separators))) {
    std::error_code ec;
    std::string cwd = fs::current_path(ec).string();
    if (!ec) {
      std::string cwd_drive = TakeDrive(&cwd);
      if (m_strDrive.empty()) m_strDrive = cwd_drive;
      text = cwd + kSep + text;
    }
  }
  const std::string cleaned = Clean(text, both_separators);
  m_strPathName = m_strDrive + cleaned;
  if (cleaned.empty()) return;  // a bare drive ("C:")

  std::error_code ec;
  // A trailing separator decides without asking the file system. The error code overload makes a
  // failed lookup count as "no directory" instead of throwing.
  const bool folder = folder_if_directory &&
                      (cleaned.back() == kSep || fs::is_directory(fs::path(m_strPathName), ec));
  if (folder) {
    // Only the folder part gains the separator; PathName() keeps the text as cleaned.
    m_strPath = cleaned.back() == kSep ? cleaned : cleaned + kSep;
    return;
  }
  const size_t last_sep = cleaned.rfind(kSep);
  // For "a/c.par" the separator is at 1, so the name starts at 2; for "out/" it starts at the end
  // and is empty.
  const size_t name_start = last_sep == std::string::npos ? 0 : last_sep + 1;
  m_strPath = cleaned.substr(0, name_start);
  m_strFileName = cleaned.substr(name_start);
  const size_t dot = m_strFileName.rfind('.');
  // ".profile" is a hidden name, not an extension; ".." names a folder.
  if (dot != std::string::npos && dot > 0 && m_strFileName != "..") {
    m_strExt = m_strFileName.substr(dot);
  }
}

std::string CPath::BasedPath(std::string_view base) const {
  if (m_strPathName.empty() || base.empty()) return m_strPathName;
  fs::path self(m_strPathName);
  fs::path folder(Clean(base));
  if (self.is_absolute() != folder.is_absolute()) {
    std::error_code ec;
    self = fs::absolute(self, ec);
    // Skipped after a first failure, because a second call would clear the error that the next
    // line tests.
    if (!ec) folder = fs::absolute(folder, ec);
    if (ec) return m_strPathName;
  }
  // Works on the text alone: ".." parts are folded without following symbolic links, and neither
  // path has to exist.
  const fs::path relative = self.lexically_normal().lexically_relative(folder.lexically_normal());
  if (relative.empty()) return m_strPathName;
  return ToNative(relative.string());
}

}  // namespace outside
