#include "nodeaddr/adapter.h"

#include <gtest/gtest.h>

namespace nodeaddr {
namespace {

TEST(DefaultAdapter, FirstUpNonLoopbackWithAnIpv4Address) {
  const Adapter lo{"lo", 0x7F000001, true, true};
  const Adapter down{"eth0", 0x0A000001, false, false};
  const Adapter no_address{"eth1", 0, true, false};
  const Adapter usable{"eth2", 0x0A000201, true, false};
  const Adapter later{"eth3", 0x0A000301, true, false};
  const struct {
    std::vector<Adapter> adapters;
    const char* chosen;  // nullptr: none
  } cases[] = {
      {{lo, down, no_address, usable, later}, "eth2"},
      {{lo, later, usable}, "eth3"},  // the order given, which is by name
      {{lo, down, no_address}, nullptr},
      {{}, nullptr},
  };
  for (const auto& c : cases) {
    std::optional<Adapter> chosen = DefaultAdapter(c.adapters);
    if (!c.chosen) {
      EXPECT_FALSE(chosen) << chosen->name;
    } else {
      ASSERT_TRUE(chosen) << c.chosen;
      EXPECT_EQ(chosen->name, c.chosen);
    }
  }
}

TEST(OrderAdapters, ByNameKeepingEveryField) {
  std::vector<Adapter> ordered =
      OrderAdapters({{"na1", 2, false, false}, {"lo", 1, true, true}, {"na1", 3, true, false}});
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0].name, "lo");
  EXPECT_TRUE(ordered[0].loopback);
  EXPECT_EQ(ordered[1].address, 3u);
  EXPECT_TRUE(ordered[1].up);
}

}  // namespace
}  // namespace nodeaddr
