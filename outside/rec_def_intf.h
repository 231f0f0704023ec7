// One section of a text database, as the loader sees it. The typed sections
// (CRecDef<T> in pardb/) implement the record operations; the base answers
// none, 0 or an empty text.
#pragma once

#include <string>
#include <string_view>

#include "outside/memo_db.h"

namespace outside {

class CRecDefIntf {
 public:
  CRecDefIntf() = default;
  CRecDefIntf(const CRecDefIntf&) = default;
  CRecDefIntf& operator=(const CRecDefIntf&) = default;
  virtual ~CRecDefIntf() = default;

  // Record `i`, or nullptr when `i` is outside 0 .. NumRecs() - 1.
  virtual void* RecPtr(int i) { return nullptr; }
  // Sets field `i` of the current record from `text`; false with `reason`
  // when the text does not fit the field.
  virtual bool SetField(int i, std::string_view text, std::string* reason) { return false; }
  // Copies record `i` into the current record: 1, or 0 when out of range.
  virtual int SetRec(int i) { return 0; }
  virtual MemoDbType FieldType(int i) const { return MDB_NONE; }
  // Field `i` of the current record as text.
  virtual std::string GetField(int i) const { return {}; }
  virtual int NumRecs() const { return 0; }
  // Appends a copy of the current record.
  virtual void AddRec() {}
  // Sets every byte of the current record to zero.
  virtual void Clean() {}
  virtual std::string FieldName(int i) const { return {}; }
  // Room for `n` more records; the loader calls it before reading a section
  // so that large files do not copy their records again and again.
  virtual void Reserve(int n) {}

  int NumFields() const { return m_nFields; }
  int NumRqFields() const { return m_nRqFields; }
  // Stores `n`, or 0 when `n` exceeds the number of fields.
  void SetNumRqFields(int n) { m_nRqFields = (n > m_nFields) ? 0 : n; }

  const std::string& Keyword() const { return m_strKeyword; }
  void SetKeyword(std::string keyword) { m_strKeyword = std::move(keyword); }
  const std::string& Comment() const { return m_strComment; }
  void SetComment(std::string comment) { m_strComment = std::move(comment); }

  // Texts of a UTF-8 file are cut at character boundaries (set by the loader).
  bool TextIsUtf8() const { return m_bUtf8; }
  void SetTextIsUtf8(bool utf8) { m_bUtf8 = utf8; }

 protected:
  int m_nRqFields = 0;
  int m_nFields = 0;
  std::string m_strKeyword;
  std::string m_strComment;
  bool m_bUtf8 = false;
};

}  // namespace outside
