// Reads the data records of a Motorola S-record file one at a time.
//
// Accepted: S1, S2 and S3 data records (2, 3 or 4 address bytes); S0, S8 and
// S9 records are validated and skipped; blank lines are skipped; lower-case
// digits are fine; the data ends at the end of the file (a termination record
// is not needed). Malformed: a line that does not start with "S", any other
// record kind (S4 to S7 included), a line of 3 characters or fewer, a line
// over 80 characters, a digit that is not hexadecimal, a wrong checksum, a
// count that does not match the line's length, or a count too small for the
// address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "downloader/download_file.h"

namespace kld58 {

// A line holds at most 80 characters, so a record carries at most 35 data
// bytes (S1); the record buffer is sized for 40.
inline constexpr int kMaxLineLength = 80;
inline constexpr int kRecordBufferSize = 40;

class SRecordReader {
 public:
  // Reads `file`, which must outlive the reader.
  explicit SRecordReader(const DownloadFile& file);

  // Gives the data count n (> 0) of the next data record, with address() and
  // data() filled; 0 at the end of the data; -1 on a format error, with
  // error() saying where ("loader.sre:3: checksum mismatch"). A data record
  // without data bytes is skipped like an S0 record. After -1 the reader
  // stays at the bad line and gives -1 again.
  int ReadRecord();

  std::uint32_t address() const { return address_; }
  const std::uint8_t* data() const { return data_; }

  // Characters read so far: each line's length plus one (its line feed).
  std::uint64_t consumed_count() const { return consumed_; }
  const std::string& error() const { return error_; }
  // "NAME:LINE: " of the line read last, to place errors found by callers.
  std::string error_prefix() const;

 private:
  // `column` (from 1) when the fault is one character of the line.
  int Fail(const std::string& what, int column = 0);

  std::string_view text_;
  std::string name_;
  std::size_t position_ = 0;
  int line_number_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint32_t address_ = 0;
  std::uint8_t data_[kRecordBufferSize] = {};
  std::string error_;
};

}  // namespace kld58
