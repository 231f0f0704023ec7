/*
 * Tests SRecordReader on text built in memory and on a file made by srec_cat, then the boot image
 * loader, the packet builder and the loading of files from disk. The reader's tables of cases go
 * through ReadAll, which collects records until the reader gives 0 or -1 and passes back that last
 * value and the error message with them.
 */
#include "downloader/srecord_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/process_runner.h"
#include "downloader/sim/srecord_writer.h"
#include "downloader/wire.h"
#include "testing/programs.h"
#include "testing/scratch_dir.h"

namespace kld58 {
namespace {

// One data record as the reader gave it. The data is a copy, because the reader fills the same
// buffer again for the next record; the defaulted comparison lets whole vectors of records be
// compared.
struct Record {
  std::uint32_t address;
  std::vector<std::uint8_t> data;
  bool operator==(const Record&) const = default;
};

// Reads every data record; `result` is the last ReadRecord value (0 or -1).
std::vector<Record> ReadAll(const std::string& text, int* result, std::string* error = nullptr) {
  // The reader keeps a view of the file's text, so the file is a named local that outlives it.
  const DownloadFile file = DownloadFileFromText("f.sre", text);
  SRecordReader reader(file);
  std::vector<Record> records;
  int count;
  while ((count = reader.ReadRecord()) > 0)
    records.push_back({reader.address(), {reader.data(), reader.data() + count}});
  *result = count;
  if (error) *error = reader.problem().Message();
  return records;
}

TEST(SRecordReaderTest, AcceptsTheRecordsDrivesUse) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Record> expected;
  };
  // A record without data, such as S1030100FB, must not pass for the end, or the record after it
  // would be lost. The lone last character in the case of that name is a blank, which the reader
  // trims before it pairs up digits; an X in the same place is refused, as the malformed lines
  // below show.
  const std::vector<Case> cases = {
      {"sample S1", "S10601001234565C\n", {{0x0100, {0x12, 0x34, 0x56}}}},
      {"lower case", "s10601001234565c\n", {{0x0100, {0x12, 0x34, 0x56}}}},
      {"S2 and S3 addresses",
       FormatSRecord('2', 0x123456, {0x01}) + "\n" + FormatSRecord('3', 0x89ABCDEF, {0x02, 0x03}) +
           "\n",
       {{0x123456, {0x01}}, {0x89ABCDEF, {0x02, 0x03}}}},
      {"S0, S8 and S9 skipped, blank lines tolerated",
       "S00600004844521B\n\nS10601001234565C\n\n" + FormatSRecord('8', 0, {}) + "\n" +
           "S9030000FC\n",
       {{0x0100, {0x12, 0x34, 0x56}}}},
      {"no termination, no final line feed", "S10601001234565C", {{0x0100, {0x12, 0x34, 0x56}}}},
      {"a record without data bytes is skipped, not the end",
       "S1030100FB\nS10601001234565C\n",
       {{0x0100, {0x12, 0x34, 0x56}}}},
      {"a lone last character outside the pairs is ignored",
       "S10601001234565C \n",
       {{0x0100, {0x12, 0x34, 0x56}}}},
      {"blanks, tabs and a carriage return after the checksum are tolerated",
       "S10601001234565C \t\r\nS10601001234565C\r",
       {{0x0100, {0x12, 0x34, 0x56}}, {0x0100, {0x12, 0x34, 0x56}}}},
      {"empty file", "", {}},
      {"only blank lines", "\n\n\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 1;
    std::string error;
    EXPECT_EQ(ReadAll(c.text, &result, &error), c.expected);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, "");
  }
}

TEST(SRecordReaderTest, LongestRecordsFitTheLineLimit) {
  // The S1 line has 4 characters of kind and count, 4 of address, 70 of data and 2 of checksum.
  // The S3 address takes 4 digits more, so 33 data bytes fill the same 80.
  std::vector<std::uint8_t> data(35, 0xAB);
  const std::string s1 = FormatSRecord('1', 0x1000, data);
  const std::string s3 = FormatSRecord('3', 0x1000, {data.begin(), data.begin() + 33});
  ASSERT_EQ(s1.size(), 80u);
  ASSERT_EQ(s3.size(), 80u);
  int result;
  EXPECT_EQ(ReadAll(s1 + "\n" + s3 + "\n", &result).size(), 2u);
  EXPECT_EQ(result, 0);
}

// The count byte, not a line length, bounds a record: 255 bytes after it, so
// 514 characters, in every kind.
TEST(SRecordReaderTest, AcceptsEveryLengthTheCountAllows) {
  struct Case {
    char kind;
    std::uint32_t address;
    std::size_t data_count;
    std::size_t line_length;
  };
  // The count is address bytes + data bytes + 1, so S1 with 252 gives 2 + 252 + 1 = 255 and a line
  // of 4 + 2 * 255 = 514 characters. Each byte more of address costs one of data.
  const Case cases[] = {
      {'1', 0x1000, 36, 82},        // just past the old 80-character limit
      {'1', 0x1000, 252, 514},      // count 0xFF
      {'2', 0x123456, 251, 514},    // count 0xFF
      {'3', 0x89ABCDEF, 250, 514},  // count 0xFF
      {'2', 0x123456, 250, 512},    // count 0xFE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("S") + c.kind + " with " + std::to_string(c.data_count) + " bytes");
    std::vector<std::uint8_t> data(c.data_count);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::string line = FormatSRecord(c.kind, c.address, data);
    ASSERT_EQ(line.size(), c.line_length);
    int result = 1;
    std::string error;
    // The second copy has no line feed. It also shows that the address starts from zero for each
    // record: 0x1000 shifted in behind the first S1 address would come out as 0x10001000.
    EXPECT_EQ(ReadAll(line + "\n" + line, &result, &error),
              (std::vector<Record>{{c.address, data}, {c.address, data}}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, "");
  }
}

// ReadRecord checks length, first letter, kind, digits, checksum and count in that order, so a
// line has to pass the earlier checks to reach the one its case is about.
TEST(SRecordReaderTest, MalformedLinesFailWithWhereAndWhat) {
  // 251 data bytes bring an S2 count to 0xFF and the line to 514 characters. One character more
  // passes the length check and is refused at column 515; two more make 516 and are refused for
  // length.
  const std::string longest = FormatSRecord('2', 0x123456, std::vector<std::uint8_t>(251, 0xAB));
  const std::string s1 = "S10601001234565C";
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Lines meant for the count checks have a matching checksum. The extra 00 behind s1 adds nothing
  // to the sum, so its 18 characters fail on the count: 18 / 2 - 2 = 7 against 6. S107 ends in 5B,
  // not 5C, to balance its larger count. S10200FD leaves 2 - 2 - 1 = -1 data bytes. The binary
  // case gives its length because the string holds NULs, and splits the literal so that the hex
  // escape does not swallow the E.
  const std::vector<Case> cases = {
      {"not an S-record", "X10601001234565C\n",
       "f.sre:1: expected 'S' at the start of a record, got 'X'"},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "f.sre:1: expected 'S' at the start of a record, got 0x7F"},
      {"S7 termination", "S70500000000FA\n", "f.sre:1: record kind S7 not accepted"},
      {"S4", "S4030000FC\n", "f.sre:1: record kind S4 not accepted"},
      {"unknown kind", "SX030000FC\n", "f.sre:1: record kind SX not accepted"},
      {"too short", "S1\n", "f.sre:1: record too short"},
      {"three characters", "S10\n", "f.sre:1: record too short"},
      {"longer than any record", longest + "00\n",
       "f.sre:1: line of 516 characters, more than 514"},
      {"longest record and a character after it", longest + "0\n",
       "f.sre:1:515: '0' after the checksum"},
      {"a letter after the checksum", s1 + "X\n", "f.sre:1:17: 'X' after the checksum"},
      {"a digit after the checksum", s1 + "0\n", "f.sre:1:17: '0' after the checksum"},
      {"a character after blanks after the checksum", s1 + " X\n",
       "f.sre:1:17: ' ' is not a hexadecimal digit"},
      {"a pair after the checksum", s1 + "00\n",
       "f.sre:1: count 6 does not match the line's length (7)"},
      {"a character after a termination record", "S9030000FCX\n",
       "f.sre:1:11: 'X' after the checksum"},
      {"a header whose count is too long", "S00700004844521A\n",
       "f.sre:1: count 7 does not match the line's length (6)"},
      {"a NUL after the checksum", s1 + std::string(1, '\0') + "\n",
       "f.sre:1:17: 0x00 after the checksum"},
      {"not hex", "S10601001G34565C\n", "f.sre:1:10: 'G' is not a hexadecimal digit"},
      {"blank inside", "S106010012 4565C\n", "f.sre:1:11: ' ' is not a hexadecimal digit"},
      {"checksum", "S10601001234565D\n", "f.sre:1: checksum mismatch"},
      {"S0 checksum", "S00600004844521C\n", "f.sre:1: checksum mismatch"},
      {"count longer than line", "S10701001234565B\n",
       "f.sre:1: count 7 does not match the line's length (6)"},
      {"count too small for the address", "S10200FD\n",
       "f.sre:1: count 2 leaves no room for the address"},
      {"error after good records", "S10601001234565C\n\nS10601001234565D\n",
       "f.sre:3: checksum mismatch"},
      {"S7 ends a file", "S10601001234565C\nS70500000000FA\n",
       "f.sre:2: record kind S7 not accepted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    std::string error;
    ReadAll(c.text, &result, &error);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, c.error);
  }
}

TEST(SRecordReaderTest, StaysFailedAfterAnError) {
  const DownloadFile file = DownloadFileFromText("f.sre", "S5030001FB\nS10601001234565C\n");
  SRecordReader reader(file);
  EXPECT_EQ(reader.ReadRecord(), -1);
  EXPECT_EQ(reader.ReadRecord(), -1);
}

TEST(SRecordReaderTest, CountsEachLineWithItsLineFeed) {
  // Progress compares this count with the size on disk; carriage returns are
  // gone by then, so a Windows file ends a little below 100 %.
  const DownloadFile file =
      DownloadFileFromText("f.sre", "S00600004844521B\n\nS10601001234565C\nS9030000FC");
  SRecordReader reader(file);
  ASSERT_EQ(reader.ReadRecord(), 3);
  EXPECT_EQ(reader.consumed_count(), 17u + 1u + 17u);
  ASSERT_EQ(reader.ReadRecord(), 0);
  // The last line is counted as if it had a line feed, so the total of 46 is one more than the
  // text's 45 characters.
  EXPECT_EQ(reader.consumed_count(), 17u + 1u + 17u + 11u);
}

// srec_cat writes an S5 (or, past 65,535 records, an S6) count of the data
// records by default. It vouches for the records before it: one whose count
// is not theirs, a second one, or data after it is refused at its line.
TEST(SRecordReaderTest, CountRecordsMustCountTheDataRecordsBeforeThem) {
  const std::string s1 = "S10601001234565C";
  const std::string empty_s1 = "S1030100FB";  // no data bytes, still a data record
  // S5 and S6 hold their count where other kinds hold the address, so it is passed as the address
  // and written in 2 or 3 bytes.
  const auto count = [](char kind, std::uint32_t n) { return FormatSRecord(kind, n, {}); };
  struct Case {
    const char* name;
    std::string text;
    std::size_t records;  // data records read before the end or the error
    std::string error;    // empty: the file reads to its end
  };
  // The checksum leaves out the kind digit, so turning S6 into S5 gives a line that fails only on
  // its size, 4 bytes where S5 needs 3. A record without data adds nothing to ReadAll's list but
  // still raises the reader's tally, hence 1 record beside a count of 2.
  const std::vector<Case> cases = {
      {"S5 after two records", s1 + "\n" + s1 + "\n" + count('5', 2) + "\n", 2, ""},
      {"S6 counts in 24 bits", s1 + "\n" + count('6', 1) + "\nS9030000FC\n", 1, ""},
      {"a record without data counts", empty_s1 + "\n" + s1 + "\n" + count('5', 2) + "\n", 1, ""},
      {"a count of nothing in a file of nothing", count('5', 0) + "\n", 0, ""},
      {"S5 that counts one too many", s1 + "\n" + count('5', 2) + "\n", 1,
       "f.sre:2: S5 count record says 2 data records, 1 came before it"},
      {"S6 that counts one too few", s1 + "\n" + s1 + "\n" + count('6', 1) + "\n", 2,
       "f.sre:3: S6 count record says 1 data records, 2 came before it"},
      {"count record before the data", count('5', 0) + "\n" + s1 + "\n", 0,
       "f.sre:2: data record after the count record of line 1"},
      {"more than one count record", s1 + "\n" + count('5', 1) + "\n" + count('5', 1) + "\n", 1,
       "f.sre:3: a second count record; the first is on line 2"},
      {"an S5 with a 24-bit count", s1 + "\n" + count('6', 1).replace(1, 1, "5") + "\n", 1,
       "f.sre:2: S5 count record of 4 bytes, not 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    std::string error;
    const std::vector<Record> records = ReadAll(c.text, &result, &error);
    EXPECT_EQ(records.size(), c.records);
    EXPECT_EQ(result, c.error.empty() ? 0 : -1);
    EXPECT_EQ(error, c.error);
  }
}

// A file as srec_cat writes it from a binary, its count record included,
// reads back to the same bytes.
TEST(SRecordReaderTest, ReadsWhatSrecCatWrites) {
  testkit::ScratchDir dir;
  std::vector<std::uint8_t> data(3000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::string binary = dir.Write("firmware.bin", std::string(data.begin(), data.end()));
  const std::string sre = (dir / "firmware.sre").string();
  const base::ProcessResult made = testkit::RunProgram(
      {"/usr/bin/srec_cat", binary, "-binary", "-offset", "0x20000", "-o", sre});
  ASSERT_TRUE(made.started) << "srec_cat cannot run (scripts/setup.sh installs it): " << made.error;
  ASSERT_EQ(made.exit_code, 0) << made.err;
  DownloadFile file;
  ASSERT_EQ(LoadDownloadFile(sre, &file).Message(), "");
  // Without this check the test would also pass on a file with no count record, leaving that part
  // untried.
  ASSERT_NE(file.text.find("\nS5"), std::string::npos) << "srec_cat wrote no count record";
  int result = -1;
  std::string error;
  std::vector<std::uint8_t> back;
  for (const Record& record : ReadAll(file.text, &result, &error)) {
    // The size of back is this record's expected offset, so a gap, an overlap or a changed order
    // shows here.
    EXPECT_EQ(record.address, 0x20000 + back.size());
    back.insert(back.end(), record.data.begin(), record.data.end());
  }
  EXPECT_EQ(result, 0) << error;
  EXPECT_EQ(back, data);
}

TEST(BootImageTest, RecordsMustStayInsideTheBootArea) {
  std::vector<std::uint8_t> bytes(16, 0x5A);
  struct Case {
    const char* name;
    std::uint32_t address;
    std::size_t count;
    bool ok;
  };
  // 15 bytes from 0xFDF0 end at 0xFDFE, and a sixteenth would land on 0xFDFF. In the last case
  // 0xFFFFFFF8 + 16 is 8 in 32 bits, so an end computed that way would seem to lie below the
  // area's limit.
  const Case cases[] = {
      {"first byte", 0xFA40, 1, true},
      {"15 bytes end at 0xFDFE", 0xFDF0, 15, true},
      {"16 bytes reach 0xFDFF", 0xFDF0, 16, false},
      {"below the area", 0xFA3F, 1, false},
      {"above the area", 0xFE00, 1, false},
      {"address near 2^32 does not wrap", 0xFFFFFFF8, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DownloadFile file = DownloadFileFromText(
        "boot.sre", FormatSRecord('3', c.address, {bytes.begin(), bytes.begin() + c.count}) + "\n");
    SRecordReader reader(file);
    BootImage image;
    // A filler other than zero, so that the zero expected in the last byte must come from the
    // loader.
    image.fill(0xEE);
    const base::Result loaded = LoadBootImage(reader, &image);
    EXPECT_EQ(loaded.ok, c.ok) << loaded.Message();
    if (c.ok) {
      // 0xFDF0 gives 0xFDF0 - 0xFA40 = 944, and its 15 bytes fill 944 to 958 of the 960.
      const std::size_t offset = c.address - kBootImageStart;
      EXPECT_EQ(image[offset], 0x5A);
      EXPECT_EQ(image[offset + c.count - 1], 0x5A);
      EXPECT_EQ(image[kBootImageSize - 1], 0x00);
      EXPECT_EQ(std::count(image.begin(), image.end(), 0x5A), static_cast<long>(c.count));
    }
  }
}

TEST(BootImageTest, ErrorsSayWhere) {
  BootImage image;
  const DownloadFile outside = DownloadFileFromText("boot.sre", "S10601001234565C\n");
  SRecordReader outside_reader(outside);
  const base::Result outside_result = LoadBootImage(outside_reader, &image);
  EXPECT_FALSE(outside_result.ok);
  EXPECT_EQ(outside_result.where.line, 1);
  EXPECT_EQ(outside_result.Message(),
            "boot.sre:1: record of 3 bytes at 0x100 is outside the boot area 0xFA40-0xFDFE");

  const DownloadFile malformed = DownloadFileFromText("boot.sre", "\nS1\n");
  SRecordReader malformed_reader(malformed);
  const base::Result malformed_result = LoadBootImage(malformed_reader, &image);
  EXPECT_FALSE(malformed_result.ok);
  EXPECT_EQ(malformed_result.where.file, "boot.sre");
  EXPECT_EQ(malformed_result.where.line, 2);
  EXPECT_EQ(malformed_result.Message(), "boot.sre:2: record too short");
}

TEST(BootImageTest, FileWithoutDataGivesZeros) {
  const DownloadFile file = DownloadFileFromText("boot.sre", "S00600004844521B\nS9030000FC\n");
  SRecordReader reader(file);
  BootImage image;
  // Filled first, so the zeros must come from LoadBootImage even when no record gives data.
  image.fill(0xEE);
  ASSERT_TRUE(LoadBootImage(reader, &image).ok);
  EXPECT_EQ(std::count(image.begin(), image.end(), 0), static_cast<long>(kBootImageSize));
}

TEST(RecordPacketTest, CarriesAddressCountDataAndCheckByte) {
  const std::uint8_t data[] = {0x12, 0x34, 0x56};
  // The address takes three bytes and the count two, both low byte first. The last byte is the
  // exclusive or of all before it: 01 ^ 00 ^ 01 ^ 00 ^ 03 ^ 00 ^ 12 ^ 34 ^ 56 = 73.
  EXPECT_EQ(
      BuildRecordPacket(kLoaderOpcode, 0x0100, data, 3),
      (std::vector<std::uint8_t>{0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 0x12, 0x34, 0x56, 0x73}));
  EXPECT_EQ(
      BuildRecordPacket(kApplicationOpcode, 0x0100, data, 3),
      (std::vector<std::uint8_t>{0x51, 0x00, 0x01, 0x00, 0x03, 0x00, 0x12, 0x34, 0x56, 0x23}));
  // Address bits above 23 do not reach the drive.
  const auto packet = BuildRecordPacket(kApplicationOpcode, 0xAB123456, data, 1);
  EXPECT_EQ(packet[1], 0x56);
  EXPECT_EQ(packet[2], 0x34);
  EXPECT_EQ(packet[3], 0x12);
}

class DownloadFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return dir_.Write(name, bytes);
  }
  testkit::ScratchDir dir_;
};

TEST_F(DownloadFileTest, ReadsLikeATextModeOpen) {
  // A carriage return goes only when a line feed follows it; the two before the X stay. The text
  // has 31 characters, while the size on disk keeps the 33 bytes from before the conversion.
  const std::string path = Write("a.sre", "S10601001234565C\r\n\r\nS9030000FC\r\rX");
  DownloadFile file;
  const base::Result loaded = LoadDownloadFile(path, &file);
  ASSERT_TRUE(loaded.ok) << loaded.Message();
  EXPECT_EQ(file.text, "S10601001234565C\n\nS9030000FC\r\rX");
  EXPECT_EQ(file.size_on_disk, 33u);
  EXPECT_EQ(file.name, path);
}

TEST_F(DownloadFileTest, MissingFileFolderOrDeviceFailsAndLeavesTheFileAlone) {
  // Starts with known content, so the last check can show that the failed loads left its name as
  // it was.
  DownloadFile file = DownloadFileFromText("kept", "S9030000FC\n");
  const std::string missing = (dir_ / "missing.sre").string();
  const base::Result no_file = LoadDownloadFile(missing, &file);
  EXPECT_FALSE(no_file.ok);
  EXPECT_EQ(no_file.where.file, missing);
  EXPECT_EQ(no_file.Message(), missing + ": No such file or directory");
  EXPECT_EQ(LoadDownloadFile(dir_.path().string(), &file).Message(),
            dir_.path().string() + ": is a directory");
  // Reading /dev/zero never reaches an end, so it has to be refused for what it is.
  EXPECT_EQ(LoadDownloadFile("/dev/zero", &file).Message(), "/dev/zero: not a regular file");
  EXPECT_EQ(file.name, "kept");
}

}  // namespace
}  // namespace kld58
