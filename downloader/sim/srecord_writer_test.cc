/*
 * Checks the writer against literal lines, then sends a whole generated file through SRecordReader
 * and compares bytes and addresses.
 */
#include "downloader/sim/srecord_writer.h"

#include <gtest/gtest.h>

#include "downloader/download_file.h"
#include "downloader/srecord_reader.h"

namespace kld58 {
namespace {

TEST(SRecordWriterTest, FormatsRecordsWithTheirChecksum) {
  EXPECT_EQ(FormatSRecord('1', 0x0100, {0x12, 0x34, 0x56}), "S10601001234565C");
  EXPECT_EQ(FormatSRecord('9', 0, {}), "S9030000FC");
  // Here the sum, 0x119, outgrows a byte; 0x19 inverted gives E6.
  EXPECT_EQ(FormatSRecord('2', 0x012345, {0xAB}), "S205012345ABE6");
}

TEST(SRecordWriterTest, FileReadsBackAsTheSameData) {
  std::vector<std::uint8_t> data(1000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  // The data runs past 0xFFFF, so every data line is S2, even the first at 0xFFF0; 1000 bytes make
  // 31 lines of 32 and one of 8.
  const DownloadFile file = DownloadFileFromText("gen.sre", FormatSRecordFile(0xFFF0, data, 32));
  SRecordReader reader(file);
  std::vector<std::uint8_t> back;
  std::uint32_t expected_address = 0xFFF0;
  int n;
  while ((n = reader.ReadRecord()) > 0) {
    EXPECT_EQ(reader.address(), expected_address);
    back.insert(back.end(), reader.data(), reader.data() + n);
    expected_address += static_cast<std::uint32_t>(n);
  }
  EXPECT_EQ(n, 0) << reader.problem().Message();
  EXPECT_EQ(back, data);
}

}  // namespace
}  // namespace kld58
