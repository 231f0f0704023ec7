#include "downloader/srecord_reader.h"

#include <cctype>
#include <cstdio>

namespace kld58 {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// What a record kind is to this reader, and the bytes of its address field.
struct RecordKind {
  enum Role { kData, kSkipped, kCount, kRefused } role;
  int address_bytes;
};

// S1 to S3 carry data; S0, S8 and S9 are checked and skipped; S5 and S6 count
// the data records before them (in 16 and 24 bits), as srec_cat writes by
// default; every other kind is refused (S7 terminations included: the
// loaders never accepted them).
RecordKind KindOf(char kind) {
  switch (kind) {
    case '1':
      return {RecordKind::kData, 2};
    case '2':
      return {RecordKind::kData, 3};
    case '3':
      return {RecordKind::kData, 4};
    case '5':
      return {RecordKind::kCount, 2};
    case '6':
      return {RecordKind::kCount, 3};
    case '0':
    case '8':
    case '9':
      return {RecordKind::kSkipped, 0};
    default:
      return {RecordKind::kRefused, 0};
  }
}

std::string Printable(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  char text[8];
  if (u >= 0x20 && u < 0x7F)
    std::snprintf(text, sizeof text, "'%c'", c);
  else
    std::snprintf(text, sizeof text, "0x%02X", u);
  return text;
}

}  // namespace

SRecordReader::SRecordReader(const DownloadFile& file) : text_(file.text), name_(file.name) {}

base::Where SRecordReader::place() const { return {name_, line_number_}; }

int SRecordReader::Fail(const std::string& what, int column) {
  problem_.Fail({name_, line_number_, column}, what);
  return -1;
}

int SRecordReader::CheckCountRecord(char kind, int count, const std::uint8_t* bytes) {
  const std::string name = std::string("S") + kind;
  const int count_bytes = kind == '5' ? 2 : 3;
  if (count != count_bytes + 1)
    return Fail(name + " count record of " + std::to_string(count) + " bytes, not " +
                std::to_string(count_bytes + 1));
  if (count_record_line_ != 0)
    return Fail("a second count record; the first is on line " +
                std::to_string(count_record_line_));
  std::uint32_t counted = 0;
  for (int i = 0; i < count_bytes; ++i) counted = (counted << 8) | bytes[1 + i];
  if (counted != data_records_)
    return Fail(name + " count record says " + std::to_string(counted) + " data records, " +
                std::to_string(data_records_) + " came before it");
  count_record_line_ = line_number_;
  return 0;
}

int SRecordReader::ReadRecord() {
  if (!problem_.ok) return -1;
  address_ = 0;
  for (;;) {
    const std::size_t end = text_.find('\n', position_);
    const std::size_t line_end = end == std::string_view::npos ? text_.size() : end;
    const std::string_view raw = text_.substr(position_, line_end - position_);
    position_ = end == std::string_view::npos ? text_.size() : end + 1;
    const bool at_end = end == std::string_view::npos;
    ++line_number_;
    consumed_ += raw.size() + 1;

    if (raw.empty()) {
      if (at_end) return 0;
      continue;
    }
    // What is left once trailing blanks and carriage returns are gone is the
    // record, and it must end with its checksum.
    std::size_t kept = raw.size();
    while (kept > 0 && (raw[kept - 1] == ' ' || raw[kept - 1] == '\t' || raw[kept - 1] == '\r'))
      --kept;
    const std::string_view line = raw.substr(0, kept);
    // One character more than the longest record is let through, so that
    // it is named as what it is: a character after that record's checksum.
    if (line.size() > static_cast<std::size_t>(kMaxLineLength) + 1)
      return Fail("line of " + std::to_string(line.size()) + " characters, more than " +
                  std::to_string(kMaxLineLength));
    if (line.size() <= 3) return Fail("record too short");
    const int length = static_cast<int>(line.size());

    if (Upper(line[0]) != 'S')
      return Fail("expected 'S' at the start of a record, got " + Printable(line[0]));
    const RecordKind kind = KindOf(line[1]);
    if (kind.role == RecordKind::kRefused)
      return Fail("record kind S" + std::string(1, line[1]) + " not accepted");
    const int address_bytes = kind.address_bytes;

    // Every complete pair after "Sn" is a byte: count, address, data and the
    // checksum, which makes their sum 0xFF.
    std::uint8_t bytes[kMaxLineLength / 2];
    int byte_count = 0;
    unsigned sum = 1;
    for (int i = 2; i + 1 < length; i += 2) {
      const int high = HexValue(Upper(line[i]));
      const int low = HexValue(Upper(line[i + 1]));
      if (high < 0 || low < 0) {
        const int column = high < 0 ? i : i + 1;
        return Fail(Printable(line[column]) + " is not a hexadecimal digit", column + 1);
      }
      bytes[byte_count++] = static_cast<std::uint8_t>(high * 16 + low);
      sum += static_cast<unsigned>(high * 16 + low);
    }
    if ((sum & 0xFF) != 0) return Fail("checksum mismatch");

    // The count says where the checksum stands; a lone character behind a
    // record whose count fits is something after the checksum, not a digit
    // of it. Records without data are held to this as well.
    const int count = bytes[0];
    if (length % 2 != 0 && count == length / 2 - 2)
      return Fail(Printable(line[length - 1]) + " after the checksum", length);
    if (count != length / 2 - 2)
      return Fail("count " + std::to_string(count) + " does not match the line's length (" +
                  std::to_string(length / 2 - 2) + ")");

    if (kind.role == RecordKind::kSkipped) {
      if (at_end) return 0;
      continue;
    }
    if (kind.role == RecordKind::kCount) {
      if (const int failed = CheckCountRecord(line[1], count, bytes); failed < 0) return failed;
      if (at_end) return 0;
      continue;
    }
    const int data_count = count - address_bytes - 1;
    if (data_count < 0)
      return Fail("count " + std::to_string(count) + " leaves no room for the address");
    // A count vouches only for the records before it.
    if (count_record_line_ != 0)
      return Fail("data record after the count record of line " +
                  std::to_string(count_record_line_));
    ++data_records_;
    for (int i = 0; i < address_bytes; ++i) address_ = (address_ << 8) | bytes[1 + i];
    // A record without data bytes carries nothing to program: skip it rather
    // than end the data there, which would silently drop every later record.
    if (data_count == 0) {
      address_ = 0;
      if (at_end) return 0;
      continue;
    }
    for (int i = 0; i < data_count; ++i) data_[i] = bytes[1 + address_bytes + i];
    return data_count;
  }
}

}  // namespace kld58
