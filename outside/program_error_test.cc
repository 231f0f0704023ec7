/*
 * Checks the exact text of an error report by writing it to a string stream, and the lookup of
 * resource strings by number.
 */
#include "outside/program_error.h"

#include <gtest/gtest.h>

#include <sstream>

#include "outside/resources.h"

namespace outside {

namespace {

TEST(ProgramErrorTest, NamesModuleAndLine) {
  std::ostringstream out;
  ProgramError(out, "ParDatabase", 412, "menu tree already built");
  EXPECT_EQ(out.str(), "PROGRAM ERROR in ParDatabase, line 412: menu tree already built\n");
}

TEST(ResourcesTest, KnownAndUnknownIds) {
  EXPECT_EQ(GetResourceString(res::kAllParameters), "All parameters");
  EXPECT_EQ(GetResourceString(102), "VADAVURADIZA");
  // An unknown number gives an empty text.
  EXPECT_EQ(GetResourceString(999), "");
}

}  // namespace

}  // namespace outside
