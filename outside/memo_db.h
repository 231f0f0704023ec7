// Field tables and field conversion of the text database: a table of
// MEMODB_REC rows maps the fields of one section line onto a fixed-width
// record structure.
#pragma once

#include <string>
#include <string_view>

namespace outside {

enum MemoDbType {
  MDB_NONE = 0,
  MDB_INT = 1,     // 32-bit signed integer
  MDB_REAL = 2,    // 64-bit real
  MDB_STRING = 3,  // zero-terminated text of fixed width
  MDB_TEXT = 4,    // the same storage; used for dotted lists and numbers kept as text
};

struct MEMODB_REC {
  const char* name;
  MemoDbType type;
  int width;   // bytes reserved for a text (at most width - 1 characters); 0 for numbers
  int offset;  // position of the member in the record structure
};

// Binds one field table and converts between field texts and record members.
class CMemoDb {
 public:
  void Init(const MEMODB_REC* table, int count);
  int NumFields() const { return m_nFields; }

  // Converts `text` into field `index` of `record`. Numbers must be written
  // completely and in range; texts longer than width - 1 bytes are cut (in a
  // UTF-8 file never inside a character). Returns false and fills `reason`
  // (e.g. `field 6 (typeTarg): expected an integer, got "abc"`) when the text
  // does not fit or `index` is not a field of the table.
  bool SetField(std::string_view text, void* record, int index, bool utf8,
                std::string* reason) const;
  // Field `index` of `record` as text ("%d", "%.12g" or the text); empty
  // when `index` is not a field of the table.
  std::string GetString(const void* record, int index) const;
  MemoDbType FieldType(int index) const;
  // Empty text when `index` is not a field of the table.
  const char* FieldName(int index) const;

 private:
  const MEMODB_REC* m_pTable = nullptr;
  int m_nFields = 0;
};

// A sort descriptor over a field table. It is only bound; nothing sorts with it.
class CMemoSort {
 public:
  void Init(const MEMODB_REC* table, int count) {
    m_pTable = table;
    m_nFields = count;
  }
  const MEMODB_REC* Table() const { return m_pTable; }
  int NumFields() const { return m_nFields; }

 private:
  const MEMODB_REC* m_pTable = nullptr;
  int m_nFields = 0;
};

}  // namespace outside
