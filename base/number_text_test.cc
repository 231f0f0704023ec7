/*
 * Checks the strict parsers with tables of text, expected value and expected range flag, and the
 * lenient readers with single calls. The tables keep malformed text apart from well-formed numbers
 * that do not fit: both give nullopt, but only the latter set the flag.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace base {

namespace {

TEST(NumberTextTest, StrictIntegers) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
    bool out_of_range;
  };
  const Case cases[] = {
      {"0", 0, false},
      {"+17", 17, false},
      {"-2147483648", std::numeric_limits<int32_t>::min(), false},
      {"2147483647", std::numeric_limits<int32_t>::max(), false},
      {"2147483648", std::nullopt, true},
      {"-99999999999999999999", std::nullopt, true},
      {"", std::nullopt, false},
      {"-", std::nullopt, false},
      {" 1", std::nullopt, false},
      {"1.0", std::nullopt, false},
      {"0x10", std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Starts as true so that the cases expecting false also prove that the call resets the flag.
    bool out_of_range = true;
    EXPECT_EQ(ParseInt32(c.text, &out_of_range), c.value) << c.text;
    EXPECT_EQ(out_of_range, c.out_of_range) << c.text;
  }
}

TEST(NumberTextTest, StrictReals) {
  struct Case {
    const char* text;
    std::optional<double> value;
    bool out_of_range;
  };
  // The range cases depend on the combined power of ten: "0.5e400" has -1 + 400 = 399 and
  // overflows, while "00012e-999" has 1 - 999 = -998 and becomes 0.
  const Case cases[] = {
      {"2.5", 2.5, false},          {"-.5", -0.5, false},          {"+3.", 3.0, false},
      {"1e3", 1000.0, false},       {"1E-2", 0.01, false},         {"1e-999", 0.0, false},
      {"0.0000e-400", 0.0, false},  {"1e999", std::nullopt, true}, {"-1e999", std::nullopt, true},
      {"1e", std::nullopt, false},  {".", std::nullopt, false},    {"inf", std::nullopt, false},
      {"1,5", std::nullopt, false}, {"", std::nullopt, false},
      // Out of range by the size of the number, not by how it is written.
      {"0.5e400", std::nullopt, true}, {"-0.001e999", std::nullopt, true},
      {"00012e-999", 0.0, false},
      {"1000000000000000000000000000000e-360", 0.0, false},
      {"0.00000000000000000000000000001e340", std::nullopt, true},
  };
  for (const Case& c : cases) {
    // Preset to the opposite of what most cases expect, so a flag left unwritten would show.
    bool out_of_range = true;
    EXPECT_EQ(ParseReal(c.text, &out_of_range), c.value) << c.text;
    EXPECT_EQ(out_of_range, c.out_of_range) << c.text;
  }
}

TEST(NumberTextTest, LeadingNumbers) {
  EXPECT_EQ(LeadingInt("12abc"), 12);
  EXPECT_EQ(LeadingInt("  -3"), -3);
  EXPECT_EQ(LeadingInt("abc"), 0);
  EXPECT_EQ(LeadingInt(""), 0);
  // Eleven digits exceed even the 2^32 clamp inside the loop, so this covers saturation there as
  // well as at the 32-bit limit.
  EXPECT_EQ(LeadingInt("99999999999"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(LeadingInt("-99999999999"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(LeadingIntIfAny("x1"), std::nullopt);
  EXPECT_EQ(LeadingIntIfAny("-"), std::nullopt);
  EXPECT_EQ(LeadingReal("2.5rpm"), 2.5);
  EXPECT_EQ(LeadingReal("1e3x"), 1000.0);
  // An "e" without digits is not an exponent, so reading stops after the 1.
  EXPECT_EQ(LeadingReal("1ex"), 1.0);
  EXPECT_EQ(LeadingReal("abc"), 0.0);
  EXPECT_EQ(LeadingReal(""), 0.0);
}

}  // namespace

}  // namespace base
