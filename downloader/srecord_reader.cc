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

// Address bytes of a data record kind; 0 for the kinds without data that are
// checked and skipped; -1 for kinds this file may not hold (S5 counts and S7
// terminations included: the loaders never accepted them).
int AddressBytesOfKind(char kind) {
  switch (kind) {
    case '1':
      return 2;
    case '2':
      return 3;
    case '3':
      return 4;
    case '0':
    case '8':
    case '9':
      return 0;
    default:
      return -1;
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
    const int address_bytes = AddressBytesOfKind(line[1]);
    if (address_bytes < 0) return Fail("record kind S" + std::string(1, line[1]) + " not accepted");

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

    if (address_bytes == 0) {
      if (at_end) return 0;
      continue;
    }
    const int data_count = count - address_bytes - 1;
    if (data_count < 0)
      return Fail("count " + std::to_string(count) + " leaves no room for the address");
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
