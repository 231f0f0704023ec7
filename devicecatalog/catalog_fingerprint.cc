/*
 * Records the state of folders and files as text and later tells whether the disk still matches
 * it. The text is a header line followed by sections in the order they were added: a folder line
 * with one tab-indented line per entry, or a single file line. To compare, FingerprintMismatch
 * takes only the section paths from the stored text, describes those paths afresh with the same
 * functions, and compares the two texts. The output must therefore be deterministic, which is why
 * entries are sorted and paths are normalised. When the texts differ, FirstDifference turns the
 * first differing line into a message.
 */
#include "devicecatalog/catalog_fingerprint.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>

#include "base/ignore_case.h"
#include "base/tools_root.h"
#include "devicecatalog/catalog_log.h"
#include "devicecatalog/find_files.h"
#include "devicecatalog/folder_listing.h"

namespace devicecatalog {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "catalog fingerprint 2";
constexpr std::string_view kFolder = "folder\t";
constexpr std::string_view kFile = "file\t";

// Left out of folder sections, so that writing one of these files does not itself cause a
// mismatch.
bool IsOwnFile(std::string_view name) {
  for (const char* own : {base::kCatalogCacheName, kLogFileName, kFingerprintFileName}) {
    if (base::EqualsIgnoreCase(name, own)) return true;
  }
  return false;
}

bool IsListed(std::string_view name) {
  return !name.empty() && name.front() != '.' && !IsOwnFile(name);
}

// Appends "\t<number>"; a reload writes four for every file.
template <typename Number>
void AppendField(std::string& out, Number value) {
  // A 64-bit integer needs at most 20 characters, sign included, so to_chars has room and its
  // error code is not checked.
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out += '\t';
  out.append(digits, end);
}

// Device and inode are there besides size and time so that a file replaced by another of equal
// size and time can still show up as changed.
void AppendStamp(std::string& out, const FileStamp& stamp) {
  AppendField(out, stamp.size);
  AppendField(out, stamp.modified_ns);
  AppendField(out, stamp.device);
  AppendField(out, stamp.inode);
}

void AppendEntry(std::string& out, const FolderEntry& entry) {
  out.append("\t").append(entry.name);
  switch (entry.kind) {
    case FolderEntry::Kind::kFile:
      out += "\tfile";
      break;
    case FolderEntry::Kind::kFolder:
      out += "\tdir";
      break;
    case FolderEntry::Kind::kLink:
      out.append("\tlink\t").append(entry.link_target);
      break;
    case FolderEntry::Kind::kOther:
      out += "\tother";
      break;
  }
  if (entry.stamped) AppendStamp(out, entry.stamp);
  out += '\n';
}

// `path` as the fingerprint writes it: relative to `root`.
std::string Relative(const std::string& path, const std::string& root) {
  // With root "/t", "/t/a/../b.ztt" becomes "b.ztt" and "/t" itself becomes ".".
  // lexically_relative gives an empty path when no relative form exists; the normalised path is
  // then kept whole.
  fs::path relative = fs::path(path).lexically_normal().lexically_relative(root);
  return relative.empty() ? fs::path(path).lexically_normal().string() : relative.string();
}

// A path of the fingerprint as a full path below `root`.
std::string Absolute(std::string_view path, const std::string& root) {
  if (path == ".") return root;
  // An absolute right-hand path replaces `root` in this join, so a path that Relative kept whole
  // comes back unchanged.
  return (fs::path(root) / path).lexically_normal().string();
}

// The section of `relative`, a folder below `root`: its entries in name order.
void DescribeFolder(const std::string& relative, const std::string& root, std::string& out) {
  out.append(kFolder).append(relative).append("\n");
  std::vector<FolderEntry> entries;
  if (!ListFolderWithStamps(Absolute(relative, root), IsListed, &entries)) {
    // Being unreadable is a recorded state like any other: a folder that could not be listed then
    // and cannot be listed now matches.
    out += "\tunreadable\n";
    return;
  }
  // Besides making the text repeatable, name order is what lets FirstDifference tell a new entry
  // from a vanished one.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  for (const FolderEntry& entry : entries) AppendEntry(out, entry);
}

void DescribeFile(const std::string& relative, const std::string& root, std::string& out) {
  FileStamp stamp;
  out.append(kFile).append(relative);
  if (StampFile(Absolute(relative, root), &stamp)) {
    AppendStamp(out, stamp);
  } else {
    // A file without a stamp still gets its line, so its later appearance is noticed.
    out += "\tabsent";
  }
  out += '\n';
}

// The views point into `text`, which must outlive them. A final newline adds no empty line:
// "a\nb\n" gives two lines.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The full path a line speaks of; `folder` is the full path of the section
// the line stands in.
std::string PathOfLine(std::string_view line, const std::string& folder, const std::string& root) {
  if (line.starts_with(kFolder)) return Absolute(line.substr(kFolder.size()), root);
  if (line.starts_with(kFile)) {
    std::string_view rest = line.substr(kFile.size());
    return Absolute(rest.substr(0, rest.find('\t')), root);
  }
  // For "\ta.ztt\tfile" the second tab is at index 6, so 5 characters from index 1 give "a.ztt".
  // Without a second tab, substr stops at the end of the line.
  if (line.starts_with('\t'))
    return JoinPath(folder, std::string(line.substr(1, line.find('\t', 1) - 1)));
  return std::string(line);
}

// What the first difference between `was` and `is` (both fingerprints of
// the same folders and files) means.
std::string FirstDifference(std::string_view was_text, std::string_view is_text,
                            const std::string& root) {
  std::vector<std::string_view> was_lines = Lines(was_text), is_lines = Lines(is_text);
  std::string folder;
  for (size_t i = 0; i < was_lines.size() || i < is_lines.size(); ++i) {
    std::string_view was_line = i < was_lines.size() ? was_lines[i] : std::string_view();
    std::string_view is_line = i < is_lines.size() ? is_lines[i] : std::string_view();
    if (was_line.starts_with(kFolder)) folder = PathOfLine(was_line, {}, root);
    // The index checks keep a line missing on one side, held as an empty view, from counting as
    // equal to a real empty line.
    if (i < was_lines.size() && i < is_lines.size() && was_line == is_line) continue;
    bool was_entry = was_line.starts_with('\t');
    bool is_entry = is_line.starts_with('\t');
    std::string was = i < was_lines.size() ? PathOfLine(was_line, folder, root) : std::string();
    std::string is = i < is_lines.size() ? PathOfLine(is_line, folder, root) : std::string();
    // Both lists are sorted, so the smaller name is the one the other side lacks. With "a, c"
    // before and "a, b, c" now, the second lines are "c" and "b", and "b" is new.
    if (was_entry && is_entry && was != is) return is < was ? is + " is new" : was + " is gone";
    if (is_entry && !was_entry) return is + " is new";
    if (was_entry && !is_entry) return was + " is gone";
    // Reached when two entries have the same path but differ in kind, link target or stamp, or
    // when neither line is an entry.
    return (was.empty() ? is : was) + " changed";
  }
  return {};
}

}  // namespace

CatalogFingerprint::CatalogFingerprint(std::string root)
    : root_(fs::path(std::move(root)).lexically_normal().string()),
      text_(std::string(kHeader) + "\n") {
  // Normalising keeps a trailing slash, which is dropped here except for "/" itself.
  // FingerprintMismatch must prepare its root the same way.
  if (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

void CatalogFingerprint::AddFolder(const std::string& folder) {
  DescribeFolder(Relative(folder, root_), root_, text_);
}

void CatalogFingerprint::AddFile(const std::string& file) {
  std::string relative = Relative(file, root_);
  // Keyed by the relative path, so two spellings that normalise to the same path give one line.
  // Folders have no such check.
  if (files_.insert(relative).second) DescribeFile(relative, root_, text_);
}

// Compares the disk as it is now with what was recorded when each folder and file was added.
std::string CatalogFingerprint::Mismatch() const { return FingerprintMismatch(text_, root_); }

std::string FingerprintMismatch(const std::string& stored, const std::string& root_path) {
  std::string root = fs::path(root_path).lexically_normal().string();
  if (root.size() > 1 && root.back() == '/') root.pop_back();
  std::vector<std::string_view> lines = Lines(stored);
  if (lines.empty() || lines.front() != kHeader) return "the fingerprint is not readable";
  // The same folders and files described as they are now, in the same order.
  std::string now = std::string(kHeader) + "\n";
  now.reserve(stored.size());
  // The header and the stored entry lines are passed over; DescribeFolder lists the entries anew.
  for (std::string_view line : lines) {
    if (line.starts_with(kFolder)) {
      DescribeFolder(std::string(line.substr(kFolder.size())), root, now);
    } else if (line.starts_with(kFile)) {
      std::string_view rest = line.substr(kFile.size());
      DescribeFile(std::string(rest.substr(0, rest.find('\t'))), root, now);
    }
  }
  if (now == stored) return {};
  return FirstDifference(stored, now, root);
}

}  // namespace devicecatalog
