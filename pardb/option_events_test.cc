#include "pardb/option_events.h"

#include <gtest/gtest.h>

namespace pardb {

namespace {

using Events = std::map<std::string, std::string>;

TEST(OptionEventsTest, KeyEqualsValueGroups) {
  struct Case {
    const char* options;
    int stored;
    Events events;
  };
  const Case cases[] = {
      {"OnWrite = f1 access = 3", 2, {{"OnWrite", "f1"}, {"access", "3"}}},
      {"OnWrite=f1 access=3", 2, {{"OnWrite", "f1"}, {"access", "3"}}},
      {"OnWrite f1", 0, {}},
      {"OnWrite=", 0, {}},
      {"OnWrite=''", 0, {}},
      {"OnWrite='call f1' access=\\'3", 2, {{"OnWrite", "call f1"}, {"access", "'3"}}},
      {"OnWrite=f1 OnWrite=f2", 2, {{"OnWrite", "f2"}}},
      // After a pair, a group without its own "=" is not a pair.
      {"OnWrite=f1 access x 3", 1, {{"OnWrite", "f1"}}},
      // Groups out of step give nothing.
      {"x OnWrite=f1", 0, {}},
      // An unclosed quote keeps the complete pairs before it.
      {"OnWrite=f1 access='3", 1, {{"OnWrite", "f1"}}},
  };
  for (const Case& c : cases) {
    Events events;
    EXPECT_EQ(ParseOptionEvents(c.options, &events), c.stored) << c.options;
    EXPECT_EQ(events, c.events) << c.options;
  }
}

}  // namespace

}  // namespace pardb
