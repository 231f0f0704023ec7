#include "outside/text_db.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/read_file.h"
#include "base/result.h"
#include "outside/record_line.h"

namespace outside {

namespace {

// Longer lines are taken for a binary or damaged file: the widest record of
// a parameter file is below 2,000 bytes even with every field quoted.
constexpr size_t kMaxLineBytes = 65536;

}  // namespace

namespace {

// The result is a view into `s`, not a copy. LoadText relies on this when it subtracts the two
// data pointers to get the indent.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// As much of a file as tells text from binary data at once.
constexpr std::size_t kTextCheckBytes = 4096;

// Fails at the first NUL byte of `bytes`: no text file holds one.
base::Result CheckNoNul(const std::string& file, std::string_view bytes) {
  base::Result result;
  result.ok = true;
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + nul, '\n'));
    result.Fail({file, line}, "NUL byte, not a text file");
  }
  return result;
}

}  // namespace

base::FileContent CTextDb::ReadText(const std::string& file) {
  base::FileContent start = base::ReadFileStart(file, kTextCheckBytes);
  if (!start) return start;
  if (const base::Result text = CheckNoNul(file, start.bytes); !text) {
    start.bytes.clear();
    static_cast<base::Result&>(start) = text;
    return start;
  }
  return base::ReadWholeFile(file, kMaxTextDbFileBytes);
}

int CTextDb::CheckVer(const std::string& file, std::string* reason) {
  const base::FileContent content = ReadText(file);
  if (!content) {
    if (reason) *reason = content.Message();
    return -1;
  }
  return CheckText(file, content.bytes, reason);
}

int CTextDb::CheckText(const std::string& file, std::string_view bytes, std::string* reason) {
  const base::Result text = CheckNoNul(file, bytes);
  if (text) return 0;
  if (reason) *reason = text.Message();
  return -1;
}

CRecDefIntf* CTextDb::RecArr(int i) const {
  // The derived class sets m_nRecTypes and fills m_recDefs separately, so the index has to be
  // within both.
  return (i >= 0 && i < m_nRecTypes && i < static_cast<int>(m_recDefs.size())) ? m_recDefs[i]
                                                                               : nullptr;
}

void* CTextDb::RecPtr(int i, int j) const {
  CRecDefIntf* def = RecArr(i);
  return def ? def->RecPtr(j) : nullptr;
}

void CTextDb::ReserveRecords(const std::unordered_map<CRecDefIntf*, int>& counts) {
  for (auto [def, count] : counts) def->Reserve(count);
}

int CTextDb::Load(const std::string& file) {
  const base::FileContent content = ReadText(file);
  if (!content) {
    Init();
    m_strFileName = file;
    m_strLastError = content.Message();
    return 0;
  }
  return LoadText(file, content.bytes);
}

int CTextDb::LoadText(const std::string& file, std::string_view text) {
  Init();
  m_strFileName = file;
  m_strLastError.clear();
  m_bUtf8 = false;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    m_bUtf8 = true;
    text.remove_prefix(kUtf8Bom.size());
  }

  std::unordered_map<std::string, CRecDefIntf*> sections;
  for (int i = 0; i < m_nRecTypes; ++i) {
    if (CRecDefIntf* def = RecArr(i)) {
      def->SetTextIsUtf8(m_bUtf8);
      sections.emplace(def->Keyword(), def);  // the first registration wins
    }
  }

  // First pass: lines, section headers and the records per section, up to
  // the first line that is malformed on its own.
  struct Line {
    std::string_view body;
    int number;
    int indent;           // blanks before the body, for columns
    CRecDefIntf* header;  // set for a section line
  };
  std::vector<Line> lines;
  // One allocation instead of doubling: a large drive's file has 200,000 lines.
  lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::unordered_map<CRecDefIntf*, int> record_counts;
  std::string scan_error;
  int scan_error_line = 0;
  CRecDefIntf* current = nullptr;
  int line_no = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++line_no;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) {
      scan_error = "line longer than " + std::to_string(kMaxLineBytes) + " bytes";
    } else if (line.find('\0') != std::string_view::npos) {
      scan_error = "NUL byte, not a text file";
    }
    if (!scan_error.empty()) {
      scan_error_line = line_no;
      break;
    }
    std::string_view body = TrimBlanks(line);
    if (body.empty() || (!m_strCommentMarker.empty() && body.starts_with(m_strCommentMarker))) {
      continue;
    }
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
      std::string keyword(body.substr(1, body.size() - 2));
      auto it = sections.find(keyword);
      if (it == sections.end()) {
        scan_error = "unknown section [" + keyword + "]";
        scan_error_line = line_no;
        break;
      }
      current = it->second;
      lines.push_back({body, line_no, 0, current});
      continue;
    }
    if (!current) {
      scan_error = "record before the first section";
      scan_error_line = line_no;
      break;
    }
    ++record_counts[current];
    lines.push_back({body, line_no, static_cast<int>(body.data() - line.data()), nullptr});
  }
  ReserveRecords(record_counts);

  // Second pass: the records, field by field.
  auto fail = [&](int number, const std::string& reason, int column = 0) {
    m_strLastError = base::FormatProblem({file, number, column}, reason);
    return 0;
  };
  std::vector<std::string> fields;
  std::string why;
  for (const Line& line : lines) {
    if (line.header) {
      current = line.header;
      continue;
    }
    const std::string& name = current->Keyword();
    if (const base::Result split = SplitRecordLine(line.body, m_strSeparators, &fields); !split) {
      return fail(line.number, name + ": " + split.what, line.indent + split.where.column);
    }
    int count = static_cast<int>(fields.size());
    if (count > current->NumFields()) {
      return fail(line.number, name + ": " + std::to_string(count) + " fields, at most " +
                                   std::to_string(current->NumFields()));
    }
    if (count < current->NumRqFields()) {
      return fail(line.number, name + ": " + std::to_string(count) + " fields, at least " +
                                   std::to_string(current->NumRqFields()));
    }
    current->Clean();
    for (int i = 0; i < count; ++i) {
      if (!current->SetField(i, fields[i], &why)) return fail(line.number, name + ": " + why);
    }
    current->AddRec();
  }
  if (!scan_error.empty()) return fail(scan_error_line, scan_error);
  return 1;
}

}  // namespace outside
