#include "outside/text_db.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "outside/record_line.h"

namespace {

// Longer lines are taken for a binary or damaged file: the widest record of
// a parameter file is below 2,000 bytes even with every field quoted.
constexpr size_t kMaxLineBytes = 65536;

bool ReadWholeFile(const std::string& file, std::string* bytes, std::string* reason) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *reason = file + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    *reason = file + ": read error";
    return false;
  }
  *bytes = std::move(buffer).str();
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

int CTextDb::CheckVer(const std::string& file, std::string* reason) {
  std::string bytes, why;
  if (!ReadWholeFile(file, &bytes, &why)) {
    if (reason) *reason = why;
    return -1;
  }
  size_t nul = bytes.find('\0');
  if (nul != std::string::npos) {
    if (reason) {
      size_t line = 1 + std::count(bytes.begin(), bytes.begin() + nul, '\n');
      *reason = file + ":" + std::to_string(line) + ": NUL byte, not a text file";
    }
    return -1;
  }
  return 0;
}

CRecDefIntf* CTextDb::RecArr(int i) const {
  return (i >= 0 && i < m_nRecTypes && i < static_cast<int>(m_recDefs.size())) ? m_recDefs[i]
                                                                               : nullptr;
}

void* CTextDb::RecPtr(int i, int j) const {
  CRecDefIntf* def = RecArr(i);
  return def ? def->RecPtr(j) : nullptr;
}

int CTextDb::Load(const std::string& file) {
  Init();
  m_strFileName = file;
  m_strLastError.clear();
  m_bUtf8 = false;

  std::string bytes;
  if (!ReadWholeFile(file, &bytes, &m_strLastError)) return 0;
  std::string_view text = bytes;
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

  CRecDefIntf* current = nullptr;
  std::vector<std::string> fields;
  std::string why;
  int lineNo = 0;
  auto fail = [&](const std::string& reason) {
    m_strLastError = file + ":" + std::to_string(lineNo) + ": " + reason;
    return 0;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    ++lineNo;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) {
      return fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
    }
    if (line.find('\0') != std::string_view::npos) return fail("NUL byte, not a text file");

    std::string_view body = TrimBlanks(line);
    if (body.empty()) continue;
    if (!m_strCommentMarker.empty() &&
        body.substr(0, m_strCommentMarker.size()) == m_strCommentMarker) {
      continue;
    }
    if (body.front() == '[' && body.back() == ']' && body.size() >= 2) {
      std::string keyword(body.substr(1, body.size() - 2));
      auto it = sections.find(keyword);
      if (it == sections.end()) return fail("unknown section [" + keyword + "]");
      current = it->second;
      continue;
    }
    if (!current) return fail("record before the first section");

    const std::string& name = current->Keyword();
    if (!SplitRecordLine(body, m_strSeparators, &fields, &why)) return fail(name + ": " + why);
    int count = static_cast<int>(fields.size());
    if (count > current->NumFields()) {
      return fail(name + ": " + std::to_string(count) + " fields, at most " +
                  std::to_string(current->NumFields()));
    }
    if (count < current->NumRqFields()) {
      return fail(name + ": " + std::to_string(count) + " fields, at least " +
                  std::to_string(current->NumRqFields()));
    }
    current->Clean();
    for (int i = 0; i < count; ++i) {
      if (!current->SetField(i, fields[i], &why)) return fail(name + ": " + why);
    }
    current->AddRec();
  }
  return 1;
}
