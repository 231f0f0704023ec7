#include "downloader/baud_rates.h"

#include <gtest/gtest.h>

namespace kld58 {
namespace {

// The index is what the settings, the dialog's list and a launching tool's
// "BR=" share; a rate out of place would open the line at the wrong speed.
TEST(BaudRatesTest, IndexRateAndTextAgree) {
  const struct {
    int index;
    int rate;
    const char* text;
  } cases[] = {{0, 9600, "9600"},
               {1, 19200, "19200"},
               {2, 38400, "38400"},
               {3, 57600, "57600"},
               {4, 115200, "115200"}};
  ASSERT_EQ(BaudTexts().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(BaudRateForIndex(c.index), c.rate);
    EXPECT_EQ(BaudIndexForRate(c.rate), c.index);
    EXPECT_EQ(BaudTexts()[static_cast<std::size_t>(c.index)], c.text);
  }
  EXPECT_EQ(BaudRateForIndex(-1), 0);
  EXPECT_EQ(BaudRateForIndex(5), 0);
  EXPECT_EQ(BaudIndexForRate(0), -1);
  EXPECT_EQ(BaudIndexForRate(14400), -1);
}

}  // namespace
}  // namespace kld58
