// A sectioned text database file (the .par syntax). A derived class
// registers its sections in Init(); Load() reads a file into them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/read_file.h"
#include "outside/rec_def_intf.h"

namespace outside {

// The largest text database file read: many times the largest parameter file
// of a real drive, small enough that the bytes and the records built from
// them fit in the memory of an ordinary machine.
inline constexpr std::uintmax_t kMaxTextDbFileBytes = 256u << 20;  // 256 MiB

class CTextDb {
 public:
  CTextDb() = default;
  CTextDb(const CTextDb&) = delete;
  CTextDb& operator=(const CTextDb&) = delete;
  virtual ~CTextDb() = default;

  // -1 when `file` cannot be opened or holds a NUL byte (it is no text), else
  // 0. `reason`, when given, receives why the answer is -1.
  static int CheckVer(const std::string& file, std::string* reason = nullptr);
  // The same check on bytes already read from `file` (named in `reason`).
  static int CheckText(const std::string& file, std::string_view bytes,
                       std::string* reason = nullptr);
  // Reads a text database file whole after two cheap checks: a file larger
  // than kMaxTextDbFileBytes, or one whose first bytes hold a NUL (no text),
  // is refused before it is read, so a large binary file costs no time.
  static base::FileContent ReadText(const std::string& file);

  // Calls Init(), then reads `file`: for each record line of a registered
  // section Clean(), SetField() per field and AddRec(). Non-zero on success,
  // 0 when the file does not fit the registered sections; LastError() then
  // holds the first offending place as "file:line: reason". Never throws for
  // bad input.
  int Load(const std::string& file);
  // Load() on bytes already read from `file`, so that several layouts can be
  // tried on one reading of a large file.
  int LoadText(const std::string& file, std::string_view bytes);

  // Registers the sections; empty in the base.
  virtual void Init() {}

  int RecTypes() const { return m_nRecTypes; }
  // Section `i` or nullptr when `i` is not below RecTypes().
  CRecDefIntf* RecArr(int i) const;
  // Record `j` of section `i`, or nullptr.
  void* RecPtr(int i, int j) const;
  // The file given to the last Load().
  const std::string& FileName() const { return m_strFileName; }
  // "file:line: reason" of the last failed Load(); empty after success.
  const std::string& LastError() const { return m_strLastError; }
  // The loaded file began with a UTF-8 byte-order mark; texts are UTF-8.
  bool IsUtf8() const { return m_bUtf8; }

 protected:
  // For Init() of the derived class: the comment marker and the separators.
  void SetSyntax(std::string comment_marker, std::string separators) {
    m_strCommentMarker = std::move(comment_marker);
    m_strSeparators = std::move(separators);
  }
  // Called once the loader knows how many records each section of the file
  // has (sections without records are missing from `counts`), before any is
  // read: room for them all spares large files the repeated copying of
  // growing arrays. A database that later moves records from one section
  // into another reserves for that here too.
  virtual void ReserveRecords(const std::unordered_map<CRecDefIntf*, int>& counts);

  // Set by Init() of the derived class.
  std::string m_strCommentMarker;       // ";"
  std::string m_strSeparators;          // "\t \""
  std::vector<CRecDefIntf*> m_recDefs;  // not owned; registration order
  int m_nRecTypes = 0;

 private:
  std::string m_strFileName;
  std::string m_strLastError;
  bool m_bUtf8 = false;
};

}  // namespace outside
