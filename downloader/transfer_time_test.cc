#include "downloader/transfer_time.h"

#include <gtest/gtest.h>

namespace kld58 {
namespace {

TEST(TransferTimeTest, FirmwareTimeCountsPacketsAndAnswers) {
  const struct {
    std::uint64_t data;
    int record;
    int baud;
    double seconds;
  } cases[] = {
      // 16384 records of 32 bytes: 32 + 7 out and 1 back each, 10 bits a byte.
      {512 * 1024, 32, 9600, 16384 * 40 * 10 / 9600.0},
      {512 * 1024, 32, 115200, 16384 * 40 * 10 / 115200.0},
      // A short last record still costs its framing and its answer.
      {33, 32, 9600, (32 + 8 + 1 + 8) * 10 / 9600.0},
      {0, 32, 9600, 0},
      {100, 0, 9600, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(FirmwareLineSeconds(c.data, c.record, c.baud), c.seconds)
        << c.data << " " << c.record << " " << c.baud;
}

TEST(TransferTimeTest, Durations) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},       {-3, "0:00"},    {0.4, "0:00"},     {59.6, "1:00"},
               {682.67, "11:23"}, {3599, "59:59"}, {3600, "1:00:00"}, {36061, "10:01:01"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace kld58
