#include "outside/memo_db.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/encoding.h"
#include "base/number_text.h"

namespace outside {

namespace {

// Quoted for an error message, cut so that one bad field cannot flood it.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string out = "\"";
  out.append(text.substr(0, kShown));
  if (text.size() > kShown) out += "...";
  return out + "\"";
}

}  // namespace

void CMemoDb::Init(const MEMODB_REC* table, int count) {
  m_pTable = table;
  // A null table binds zero fields, so the index checks elsewhere also keep m_pTable from being
  // dereferenced.
  m_nFields = (table && count > 0) ? count : 0;
}

bool CMemoDb::SetField(std::string_view text, void* record, int index, bool utf8,
                       std::string* reason) const {
  auto fail = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (index < 0 || index >= m_nFields) {
    return fail("field " + std::to_string(index + 1) + ": no such field");
  }
  const MEMODB_REC& row = m_pTable[index];
  char* member = static_cast<char*>(record) + row.offset;
  // Only a failure needs the place spelt out.
  auto where = [&] { return "field " + std::to_string(index + 1) + " (" + row.name + "): "; };
  bool out_of_range = false;
  switch (row.type) {
    case MDB_INT: {
      auto value = base::ParseInt32(text, &out_of_range);
      if (!value) {
        return fail(where() +
                    (out_of_range ? "integer out of range, got " : "expected an integer, got ") +
                    Quoted(text));
      }
      std::memcpy(member, &*value, sizeof(int32_t));
      return true;
    }
    case MDB_REAL: {
      auto value = base::ParseReal(text, &out_of_range);
      if (!value) {
        return fail(where() +
                    (out_of_range ? "number out of range, got " : "expected a number, got ") +
                    Quoted(text));
      }
      std::memcpy(member, &*value, sizeof(double));
      return true;
    }
    case MDB_STRING:
    case MDB_TEXT: {
      // Both text kinds keep the field's bytes; an over-long text is cut to
      // width - 1 bytes so the terminating zero always fits.
      size_t room = row.width > 0 ? static_cast<size_t>(row.width - 1) : 0;
      size_t n = utf8 ? base::Utf8CutLength(text, room) : std::min(text.size(), room);
      std::memcpy(member, text.data(), n);
      if (row.width > 0) std::memset(member + n, 0, row.width - n);
      return true;
    }
    default:
      return fail(where() + "unknown field type");
  }
}

std::string CMemoDb::GetString(const void* record, int index) const {
  if (index < 0 || index >= m_nFields) return {};
  const MEMODB_REC& row = m_pTable[index];
  const char* member = static_cast<const char*>(record) + row.offset;
  switch (row.type) {
    case MDB_INT: {
      int32_t value;
      std::memcpy(&value, member, sizeof value);
      return std::to_string(value);
    }
    case MDB_REAL: {
      double value;
      std::memcpy(&value, member, sizeof value);
      char buf[32];
      // Twelve significant digits print 0.1 as "0.1", but a value needing more digits does not
      // survive a round trip through text.
      std::snprintf(buf, sizeof buf, "%.12g", value);
      return buf;
    }
    case MDB_STRING:
    case MDB_TEXT:
      // The width bounds the read even when the member holds no terminating zero.
      return std::string(member, strnlen(member, row.width > 0 ? row.width : 0));
    default:
      return {};
  }
}

MemoDbType CMemoDb::FieldType(int index) const {
  return (index >= 0 && index < m_nFields) ? m_pTable[index].type : MDB_NONE;
}

const char* CMemoDb::FieldName(int index) const {
  return (index >= 0 && index < m_nFields) ? m_pTable[index].name : "";
}

}  // namespace outside
