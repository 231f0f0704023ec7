// Reads the data records of a Motorola S-record file one at a time.
//
// Accepted: S1, S2 and S3 data records (2, 3 or 4 address bytes); S0, S8 and
// S9 records are validated and skipped; one S5 or S6 count record (16 or 24
// bits, as srec_cat writes one by default) is accepted when its count is the
// number of data records before it and none follows it, else refused at its
// line (or at the data record after it); blank lines are skipped; lower-case
// digits are fine; the data ends at the end of the file (a termination record
// is not needed). Blanks, tabs and carriage returns after the checksum are
// tolerated, as editors and Windows tools leave them and nobody sees them;
// any other character after the checksum is refused. Malformed: a line that
// does not start with "S", any other record kind (S4 and S7 included), a line
// of 3 characters or fewer, a line longer than the longest record (514
// characters), a digit that is not hexadecimal, a wrong checksum, a count
// that does not match the line's length, anything after the checksum, or a
// count too small for the address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "downloader/download_file.h"

namespace kld58 {

// The count byte allows at most 255 bytes after it, so the longest record is
// "Sn", the count and 255 pairs: 514 characters. The most data it carries is
// 252 bytes (an S1 record, whose address takes 2 of the 255).
inline constexpr int kMaxLineLength = 4 + 2 * 255;
inline constexpr int kRecordBufferSize = 255 - 2 - 1;

class SRecordReader {
 public:
  // Reads `file`, which must outlive the reader.
  explicit SRecordReader(const DownloadFile& file);

  // Gives the data count n (> 0) of the next data record, with address() and
  // data() filled; 0 at the end of the data; -1 on a format error, with
  // problem() saying where and what ("loader.sre:3: checksum mismatch"). A data record
  // without data bytes is skipped like an S0 record. After -1 the reader
  // stays at the bad line and gives -1 again.
  int ReadRecord();

  std::uint32_t address() const { return address_; }
  const std::uint8_t* data() const { return data_; }

  // Characters read so far: each line's length plus one (its line feed).
  std::uint64_t consumed_count() const { return consumed_; }
  // Ok until a format error was found.
  const base::Result& problem() const { return problem_; }
  // The file and line read last, to place errors found by callers.
  base::Where place() const;

 private:
  // Records `what` at the current line (and `column`, from 1, when known).
  int Fail(const std::string& what, int column = 0);
  // Checks a count record of `kind` ('5' or '6'); `bytes` are the record's
  // bytes from its count byte `count` on. 0, or -1 from Fail.
  int CheckCountRecord(char kind, int count, const std::uint8_t* bytes);

  std::string_view text_;
  std::string name_;
  std::size_t position_ = 0;
  int line_number_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint32_t data_records_ = 0;  // S1 to S3 records so far, those without data included
  int count_record_line_ = 0;       // where the count record was; 0 before it
  std::uint32_t address_ = 0;
  std::uint8_t data_[kRecordBufferSize] = {};
  base::Result problem_{true, {}, {}};  // ok until a format error
};

}  // namespace kld58
